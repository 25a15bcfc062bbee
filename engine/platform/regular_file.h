#pragma once
// Opening data files for reading.
#include <cstdio>
#include <string>

// Opens `path` for binary reading when it is a regular file, else null. A folder
// opens for reading on Linux, a named pipe without a writer blocks a plain open
// for good, and a device such as /dev/zero never ends: none of them is a file
// of the game's data.
std::FILE* OpenRegularFile(const std::string& path);

// As above, and tells why there is no file: `openError` receives the errno of
// an open that failed (ENOENT where nothing has the name, EACCES where the file
// is there but not ours to read), or 0 when the open worked, including when
// what opened is not a regular file.
std::FILE* OpenRegularFile(const std::string& path, int* openError);

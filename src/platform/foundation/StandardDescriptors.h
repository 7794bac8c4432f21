#pragma once

namespace foundation {

// Puts /dev/null, open for reading only, on each of the standard
// descriptors (input, output, error) the process was started without; first
// thing in main. Otherwise the next file or socket the process opens takes
// the lowest free descriptor, and what is written to standard output or
// the log would go into it. Output written to a descriptor held so fails, as
// it should where nothing reads it, instead of passing for written.
void holdStandardDescriptors();

}  // namespace foundation

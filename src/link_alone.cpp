// The program each engine library is linked into by itself, to prove it needs nothing from
// the libraries above it (see src/CMakeLists.txt).
int main() { return 0; }

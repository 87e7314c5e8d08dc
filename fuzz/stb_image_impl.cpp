// stb's image decoder compiled into the image fuzz target, so that the fuzzer sees its
// branches and the sanitizers its memory; the demo links the system's build of the same
// header.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

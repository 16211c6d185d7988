#include "app/GameApp.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Mesa's software rasteriser mallocs and frees its vertex and bin buffers on
    // every draw. With glibc's defaults the big ones are mapped and unmapped each
    // time and the heap top is trimmed and grown again, so each frame pays for
    // fresh zeroed pages; keeping freed memory in the heap lets frames reuse it.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
    return Frostrun::GameApp::Main(argc, argv);
}

// Large buffers that are written through once (the reply, a sheet's cells).
#pragma once

#include <cstddef>

namespace quarnel::sheet {

// Asks for transparent huge pages over the whole 2 MiB pages inside the
// buffer. The first write to each 4 KiB page costs a page fault, and on a
// virtual machine the faults of a 50 MiB reply took far longer than writing
// it; one fault per 2 MiB makes that cost small. Advice only: a buffer below
// a few MiB, or a system without huge pages, is left as it is.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace quarnel::sheet

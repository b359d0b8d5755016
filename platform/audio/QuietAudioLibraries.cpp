#include "platform/audio/QuietAudioLibraries.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
void QuietJack(const char*) {}

// PortAudio's diagnostics ("Expression '...' failed in ...") go through its own debug print, which
// writes them with vfprintf(stderr, ...) unless a print function is set; the function that sets one is
// not exported by the distribution's library. So PortAudio's own import of vfprintf is pointed here:
// what it writes to standard error is dropped, anything else goes through.
int QuietPortAudioPrint(std::FILE* stream, const char* format, std::va_list arguments)
{
    if (stream == stderr)
        return 0;
    return std::vfprintf(stream, format, arguments);
}

// The symbol a relocation names, in this machine's word size.
constexpr std::size_t SymbolOf(ElfW(Xword) info)
{
#if __ELF_NATIVE_CLASS == 64
    return ELF64_R_SYM(info);
#else
    return ELF32_R_SYM(info);
#endif
}

constexpr const char* kPortAudio = "libportaudio.so";
constexpr const char* kPrint = "vfprintf";

// An address in the dynamic section: the loader has made most of them absolute, but not everywhere.
template <typename T> T* DynamicAddress(const dl_phdr_info& object, ElfW(Addr) value)
{
    return reinterpret_cast<T*>(value < object.dlpi_addr ? object.dlpi_addr + value : value);
}

/// The part of an object that the loader makes read-only once it is relocated.
struct ReadOnlyAfterLoading
{
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// Writes replacement into one import slot. A slot in the read-only part is opened for the write and
// closed again; any other stays writable, as the loader still writes lazily bound slots.
void Redirect(void** slot, void* replacement, ReadOnlyAfterLoading readOnly)
{
    const auto address = reinterpret_cast<std::uintptr_t>(slot);
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    void* start = reinterpret_cast<void*>(address & ~(page - 1));
    if (::mprotect(start, page, PROT_READ | PROT_WRITE) != 0)
        return;
    __atomic_store_n(slot, replacement, __ATOMIC_RELEASE);
    if (address >= readOnly.begin && address < readOnly.end)
        static_cast<void>(::mprotect(start, page, PROT_READ));
}

void RedirectRelocations(const dl_phdr_info& object, const ElfW(Rela) * relocations, std::size_t bytes,
                         const ElfW(Sym) * symbols, const char* names, ReadOnlyAfterLoading readOnly)
{
    for (std::size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i) {
        const ElfW(Rela)& relocation = relocations[i];
        const std::size_t symbol = SymbolOf(relocation.r_info);
        if (symbol == 0 || std::strcmp(names + symbols[symbol].st_name, kPrint) != 0)
            continue;
        Redirect(reinterpret_cast<void**>(object.dlpi_addr + relocation.r_offset),
                 reinterpret_cast<void*>(&QuietPortAudioPrint), readOnly);
    }
}

int QuietPortAudio(dl_phdr_info* object, std::size_t, void*)
{
    if (object->dlpi_name == nullptr || std::strstr(object->dlpi_name, kPortAudio) == nullptr)
        return 0;
    const ElfW(Dyn)* dynamic = nullptr;
    ReadOnlyAfterLoading readOnly;
    for (ElfW(Half) i = 0; i < object->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = object->dlpi_phdr[i];
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr + header.p_vaddr);
        if (header.p_type == PT_GNU_RELRO)
            readOnly = {object->dlpi_addr + header.p_vaddr,
                        object->dlpi_addr + header.p_vaddr + header.p_memsz};
    }
    if (dynamic == nullptr)
        return 1;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* plt = nullptr;
    const ElfW(Rela)* data = nullptr;
    std::size_t pltBytes = 0;
    std::size_t dataBytes = 0;
    bool pltIsRela = true;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            symbols = DynamicAddress<const ElfW(Sym)>(*object, entry->d_un.d_ptr);
            break;
        case DT_STRTAB:
            names = DynamicAddress<const char>(*object, entry->d_un.d_ptr);
            break;
        case DT_JMPREL:
            plt = DynamicAddress<const ElfW(Rela)>(*object, entry->d_un.d_ptr);
            break;
        case DT_PLTRELSZ:
            pltBytes = entry->d_un.d_val;
            break;
        case DT_PLTREL:
            pltIsRela = entry->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            data = DynamicAddress<const ElfW(Rela)>(*object, entry->d_un.d_ptr);
            break;
        case DT_RELASZ:
            dataBytes = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (symbols == nullptr || names == nullptr)
        return 1;
    // Calls go through the procedure linkage table's slot, an address taken through the data one.
    if (plt != nullptr && pltIsRela)
        RedirectRelocations(*object, plt, pltBytes, symbols, names, readOnly);
    if (data != nullptr)
        RedirectRelocations(*object, data, dataBytes, symbols, names, readOnly);
    return 1;
}

} // namespace

void QuietAudioLibraries()
{
    snd_lib_error_set_handler(&QuietAlsa);
    jack_set_error_function(&QuietJack);
    jack_set_info_function(&QuietJack);
    // Once: two sound outputs opening at the same time must not unprotect and protect the same page.
    static std::once_flag portAudio;
    std::call_once(portAudio, [] { dl_iterate_phdr(&QuietPortAudio, nullptr); });
}

} // namespace platform

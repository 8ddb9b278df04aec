/*
 * Records the strings drawn through ExtTextOutW by swapping one pointer in the running
 * executable's import table. The constructor saves the address found there and puts Recording in
 * its place, which notes the text and calls the saved address. The destructor puts that address
 * back and empties the list, which belongs to the file and not to an object.
 */
#include "TextDrawn.h"

#include <cstring>
#include <stdexcept>

namespace vorlo::test {

namespace {

using ExtTextOutFunction = BOOL(WINAPI*)(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT,
                                         const INT*);

std::vector<std::wstring> texts;
ExtTextOutFunction original = nullptr;

BOOL WINAPI Recording(HDC dc, int x, int y, UINT options, const RECT* clip, LPCWSTR text,
                      UINT length, const INT* advances) {
  // The text need not end in a null, so length bounds the copy; a call without text still adds an
  // empty entry.
  texts.emplace_back(text ? std::wstring(text, length) : std::wstring());
  return original(dc, x, y, options, clip, text, length, advances);
}

// The slot of the program's import table that holds gdi32's ExtTextOutW.
void** ImportSlot() {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       module->Name; ++module) {
    if (_stricmp(reinterpret_cast<const char*>(base + module->Name), "gdi32.dll") != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    // The two arrays run in step: loading overwrites slots with addresses, so the names are read
    // from the other.
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "ExtTextOutW") == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  throw std::runtime_error("the program does not import ExtTextOutW");
}

void Put(void** slot, void* function) {
  DWORD protection = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  *slot = function;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
}

} // namespace

TextDrawn::TextDrawn() {
  void** slot = ImportSlot();
  // Saved before the swap, since Recording calls through it; a second object alive at once would
  // save Recording itself, which would then call itself without end.
  original = reinterpret_cast<ExtTextOutFunction>(*slot);
  Put(slot, reinterpret_cast<void*>(&Recording));
}

TextDrawn::~TextDrawn() {
  Put(ImportSlot(), reinterpret_cast<void*>(original));
  texts.clear();
}

const std::vector<std::wstring>& TextDrawn::Texts() const {
  return texts;
}

void TextDrawn::Clear() {
  texts.clear();
}

} // namespace vorlo::test

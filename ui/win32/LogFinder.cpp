/*
 * Turns key presses and the find dialog's messages into searches of the log. PreTranslate makes
 * commands of the keys, Command opens the dialog or repeats the last search, and DialogSent takes
 * the search entered in the dialog. Both kinds of search end in Find, which keeps the request in
 * last_ for repeats and for the text NotFound shows.
 */
#include "LogFinder.h"

#include "WideText.h"
#include "core/log/CannotFind.h"

#include <algorithm>
#include <dlgs.h>
#include <stdexcept>
#include <utility>

namespace vorlo {

namespace {

// Beyond the controls' identifiers.
enum FindCommand : WORD {
  kOpenFind = 0x200,
  kFindNext,
  kFindPrevious,
};

HACCEL MakeKeys() {
  ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'F', kOpenFind},
      {FVIRTKEY, VK_F3, kFindNext},
      {FVIRTKEY | FSHIFT, VK_F3, kFindPrevious},
  };
  HACCEL table = CreateAcceleratorTableW(keys, int(std::size(keys)));
  if (!table) throw std::runtime_error("The window's keys cannot be made");
  return table;
}

} // namespace

LogFinder::LogFinder(HWND window, LogView& log, std::u16string title)
    : window_(window), log_(log), title_(std::move(title)), keys_(MakeKeys()) {}

UINT LogFinder::DialogMessage() {
  static const UINT message = RegisterWindowMessageW(FINDMSGSTRINGW);
  return message;
}

bool LogFinder::PreTranslate(MSG& message) {
  if (Within(message.hwnd) && TranslateAcceleratorW(window_, keys_.Get(), &message)) return true;
  return dialog_ && IsDialogMessageW(dialog_.Get(), &message);
}

bool LogFinder::Within(HWND window) const {
  for (HWND top : {window_, dialog_.Get()}) {
    // A thread message has a null window, which would equal a closed dialog's null handle without
    // the test of top.
    if (top && (window == top || IsChild(top, window))) return true;
  }
  return false;
}

bool LogFinder::Command(int id) {
  switch (id) {
  case kOpenFind:
    Open();
    return true;
  case kFindNext:
    FindAgain(true);
    return true;
  case kFindPrevious:
    FindAgain(false);
    return true;
  default:
    return false;
  }
}

// An open dialog takes the selection too, and the focus.
void LogFinder::Open() {
  const std::optional<std::u16string> selected = log_.SelectionToFind();
  std::wstring text;
  // One place stays free for the ending zero: of 2000 selected units, 1023 are kept.
  if (selected) text = WideFromUtf16(*selected).substr(0, text_.size() - 1);
  if (dialog_) {
    HWND field = GetDlgItem(dialog_.Get(), edt1);
    if (selected) SetWindowTextW(field, text.c_str());
    SetActiveWindow(dialog_.Get());
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    return;
  }
  // Without a selection, text_ still holds the previous dialog's text, and the new one opens with
  // it.
  if (selected) *std::copy(text.begin(), text.end(), text_.begin()) = L'\0';
  fields_.lStructSize = sizeof fields_;
  fields_.hwndOwner = window_;
  // Assigned whole, which also drops the FR_DIALOGTERM an earlier dialog left when it closed.
  fields_.Flags = options_ | FR_HIDEWHOLEWORD;
  fields_.lpstrFindWhat = text_.data();
  fields_.wFindWhatLen = WORD(text_.size());
  dialog_.Reset(FindTextW(&fields_));
  if (!dialog_) throw std::runtime_error("The find dialog cannot be opened");
}

void LogFinder::DialogSent(const FINDREPLACEW& fields) {
  if (fields.Flags & FR_DIALOGTERM) {
    log_.CancelFind();
    dialog_.Release();
    return;
  }
  if (!(fields.Flags & FR_FINDNEXT)) return;
  options_ = fields.Flags & (FR_DOWN | FR_MATCHCASE);
  Find({Utf16FromWide(fields.lpstrFindWhat), (fields.Flags & FR_MATCHCASE) != 0,
        (fields.Flags & FR_DOWN) != 0});
}

void LogFinder::FindAgain(bool down) {
  if (!last_) {
    Open();
    return;
  }
  // Find stores the new direction in last_; options_, with which the next dialog opens, stays as
  // it was.
  LogFind find = *last_;
  find.down = down;
  Find(find);
}

void LogFinder::Find(const LogFind& find) {
  // Stored first: a search can end within log_.Find, which then sends its not-found notice at
  // once, and NotFound reads the text from last_.
  last_ = find;
  log_.Find(find);
}

void LogFinder::NotFound() {
  if (!last_) return;
  MessageBoxW(dialog_ ? dialog_.Get() : window_,
              WideFromUtf16(CannotFindMessage(last_->text)).c_str(), WideFromUtf16(title_).c_str(),
              MB_OK | MB_ICONINFORMATION);
}

} // namespace vorlo

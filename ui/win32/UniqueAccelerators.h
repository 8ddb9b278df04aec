// An accelerator table the program made: keys turned into commands before the
// focused control sees them, wherever the focus is.
#pragma once

#include <windows.h>

namespace vorlo {

// Destroyed once.
class UniqueAccelerators {
public:
  explicit UniqueAccelerators(HACCEL table) : table_(table) {}
  ~UniqueAccelerators() {
    if (table_) DestroyAcceleratorTable(table_);
  }
  UniqueAccelerators(const UniqueAccelerators&) = delete;
  UniqueAccelerators& operator=(const UniqueAccelerators&) = delete;

  HACCEL Get() const { return table_; }

private:
  HACCEL table_;
};

} // namespace vorlo

// The byte-pair search against the obvious search, on random text dense in
// the bytes looked for, from every start and with the pair at every offset
// of the needle: a lane or boundary slip in the vector or word-at-a-time loop
// shows up as a different position, a read past the text under the sanitizer.
#include "snapping/BytePairSearch.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

namespace vorlo {
namespace {

TEST(FindByBytePair, AgreesWithTheObviousSearch) {
  std::mt19937 random(7);
  const std::string alphabet = "m4m1\x80\xFF";
  for (int round = 0; round < 3000; ++round) {
    // On the heap with nothing to spare, so that reading past the end is seen.
    const size_t size = random() % 70;
    const auto storage = std::make_unique<char[]>(size);
    for (size_t i = 0; i < size; ++i) storage[i] = alphabet[random() % alphabet.size()];
    const std::string_view text(storage.get(), size);
    std::string needle(2 + random() % 24, ' ');
    for (char& c : needle) c = alphabet[random() % alphabet.size()];
    // Often a needle that is there, so that the verifying step is reached.
    if (size >= needle.size() && random() % 2 == 0) {
      needle = text.substr(random() % (size - needle.size() + 1), needle.size());
    }
    const size_t pair = random() % (needle.size() - 1);
    for (size_t from = 0; from <= size + 1; ++from) {
      ASSERT_EQ(FindByBytePair(text, needle, from, pair), text.find(needle, from))
          << "text \"" << text << "\" needle \"" << needle << "\" pair " << pair << " from "
          << from;
    }
  }
}

} // namespace
} // namespace vorlo

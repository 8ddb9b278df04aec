// The byte-pair scan against the obvious search, on random text dense in the
// bytes looked for, from every start: a lane or boundary slip in the vector
// or word-at-a-time loop shows up as a different position.
#include "platform/BytePair.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace vorlo {
namespace {

size_t Obvious(std::string_view text, char first, char second, size_t from) {
  for (size_t i = from; i + 1 < text.size(); ++i) {
    if (text[i] == first && text[i + 1] == second) return i;
  }
  return text.npos;
}

TEST(FindBytePair, AgreesWithTheObviousSearch) {
  std::mt19937 random(7);
  const std::string alphabet = "m4m1\x80\xFF";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (size_t from = 0; from <= text.size(); ++from) {
      ASSERT_EQ(FindBytePair(text, 'm', '4', from), Obvious(text, 'm', '4', from))
          << "text \"" << text << "\" from " << from;
      ASSERT_EQ(FindBytePair(text, '\x80', '\xFF', from), Obvious(text, '\x80', '\xFF', from))
          << "text \"" << text << "\" from " << from;
    }
  }
}

} // namespace
} // namespace vorlo

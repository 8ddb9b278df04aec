// ztq_generate: writes a large, realistic ZTQ file for timing a fix run.
//   mixed: stones of three lines each, one of them the translation line, in
//          sections with a few lines between them (a third of all lines are
//          translation lines); views outside the sections hold translation
//          lines that no run touches.
//   worst: one stones section in which every line is a translation line with
//          three noisy positions.
// The same arguments always give the same bytes.
#include "FloatText.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: ztq_generate [--kind mixed|worst] [--seed N] --size-mb N|--size-kb N --output PATH\n";

struct Options {
  bool worst = false;
  uint64_t seed = 1;
  uint64_t bytes = 0; // stop once this much is written
  std::string output;
};

// SplitMix64: tiny, seedable, and the same on every platform.
class Random {
public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  int64_t Between(int64_t lo, int64_t hi) {
    return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  bool OneIn(uint64_t n) { return Next() % n == 0; }

private:
  uint64_t state_;
};

class Writer {
public:
  explicit Writer(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw std::runtime_error("cannot create " + path);
  }
  ~Writer() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Writer& operator<<(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
      throw std::runtime_error("write failed");
    written_ += text.size();
    return *this;
  }
  Writer& operator<<(int64_t n) { return *this << std::to_string(n); }
  void Close() {
    const int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) throw std::runtime_error("write failed");
  }
  uint64_t Written() const { return written_; }

private:
  std::FILE* file_;
  uint64_t written_ = 0;
};

// Grid index times step: exactly on the grid, or else as the float an editor
// kept, sometimes one unit in the last place off.
std::string Position(Random& rnd, int64_t index, int64_t divisor, bool noisy) {
  if (!noisy) {
    const int64_t magnitude = index < 0 ? -index : index;
    std::string text = index < 0 ? "-" : "";
    text += std::to_string(magnitude / divisor);
    const int64_t rest = magnitude % divisor;
    if (rest == 0) return text;
    std::string fraction = std::to_string(rest * (1000000 / divisor));
    fraction.insert(0, 6 - fraction.size(), '0');
    while (fraction.back() == '0') fraction.pop_back();
    text += '.';
    text += fraction;
    return text;
  }
  float value = static_cast<float>(static_cast<double>(index) / static_cast<double>(divisor));
  if (value != 0.0f) {
    const auto bits = std::bit_cast<uint32_t>(value);
    value = std::bit_cast<float>(static_cast<uint32_t>(bits + rnd.Between(-1, 1)));
  }
  return FloatText(value);
}

// m11 .. m33: a turn about the vertical axis, as float noise where it has some.
void Rotation(Writer& out, Random& rnd) {
  static constexpr const char* kTurns[4][9] = {
      {"1", "0", "0", "0", "1", "0", "0", "0", "1"},
      {"-4.3711388286737929E-8", "0", "1", "0", "1", "0", "-1", "0", "-4.3711388286737929E-8"},
      {"-1", "0", "8.7422776573475858E-8", "0", "1", "0", "-8.7422776573475858E-8", "0", "-1"},
      {"0.70710676908493042", "0", "0.70710676908493042", "0", "1", "0", "-0.70710676908493042",
       "0", "0.70710676908493042"},
  };
  static constexpr const char* kNames[9] = {"m11", "m12", "m13", "m21", "m22",
                                            "m23", "m31", "m32", "m33"};
  const auto& turn = kTurns[rnd.OneIn(3) ? rnd.Between(1, 3) : 0];
  for (int i = 0; i < 9; ++i) out << " " << kNames[i] << "=\"" << turn[i] << "\"";
}

void Translation(Writer& out, Random& rnd, std::string_view indent, bool alwaysNoisy) {
  const auto noisy = [&] { return alwaysNoisy || !rnd.OneIn(5); };
  out << indent << "<translation";
  Rotation(out, rnd);
  out << " m41=\"" << Position(rnd, rnd.Between(-3000, 3000), 10, noisy()) << "\"";
  out << " m42=\"" << Position(rnd, rnd.Between(-200, 40), 5, noisy()) << "\"";
  out << " m43=\"" << Position(rnd, rnd.Between(-3000, 3000), 10, noisy()) << "\"";
  out << " />\r\n";
}

void Mixed(Writer& out, Random& rnd, uint64_t bytes) {
  int64_t stone = 0;
  for (int64_t section = 1; out.Written() < bytes; ++section) {
    out << "  <group name=\"Group " << section << "\" visible=\"1\" locked=\"0\">\r\n";
    out << "  <stones>\r\n";
    for (int64_t n = rnd.Between(50, 400); n > 0 && out.Written() < bytes; --n) {
      out << "    <stone id=\"" << ++stone << "\" part=\"" << rnd.Between(3001, 3070)
          << "\" color=\"" << rnd.Between(0, 71) << "\" layer=\"" << rnd.Between(0, 3) << "\">\r\n";
      Translation(out, rnd, "      ", false);
      out << "    </stone>\r\n";
    }
    out << "  </stones>\r\n";
    out << "  </group>\r\n";
    // A camera outside every section: its translation line stays as it is.
    out << "  <view name=\"View " << section << "\">\r\n";
    Translation(out, rnd, "    ", true);
    out << "  </view>\r\n";
  }
}

void Worst(Writer& out, Random& rnd, uint64_t bytes) {
  out << "  <stones>\r\n";
  while (out.Written() < bytes) Translation(out, rnd, "    ", true);
  out << "  </stones>\r\n";
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 == argc) throw std::invalid_argument("missing value for " + std::string(arg));
    const std::string value = argv[++i];
    if (arg == "--kind" && (value == "mixed" || value == "worst")) {
      options.worst = value == "worst";
    } else if (arg == "--seed") {
      options.seed = std::stoull(value);
    } else if (arg == "--size-mb") {
      options.bytes = std::stoull(value) * 1000000;
    } else if (arg == "--size-kb") {
      options.bytes = std::stoull(value) * 1000;
    } else if (arg == "--output") {
      options.output = value;
    } else {
      throw std::invalid_argument("bad argument " + std::string(arg) + " " + value);
    }
  }
  if (options.bytes == 0 || options.output.empty())
    throw std::invalid_argument("--size-mb or --size-kb, and --output are needed");
  return options;
}

} // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = Parse(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ztq_generate: %s\n%s", e.what(), kUsage);
    return 2;
  }
  try {
    Writer out(options.output);
    Random rnd(options.seed);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    out << "<ztq version=\"3\" generator=\"ztq_generate\" seed=\""
        << static_cast<int64_t>(options.seed) << "\">\r\n";
    if (options.worst) {
      Worst(out, rnd, options.bytes);
    } else {
      Mixed(out, rnd, options.bytes);
    }
    out << "</ztq>\r\n";
    out.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ztq_generate: %s\n", e.what());
    return 1;
  }
  return 0;
}

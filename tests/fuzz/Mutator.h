#pragma once
// A small deterministic mutation engine for the decoder fuzz tests: takes a
// valid seed input and damages it the ways real files get damaged or forged.
// Draws come from the shared Random generator, so a fixed seed repeats a run.
#include <functional>
#include <string>
#include <vector>

namespace ws::fuzz {

enum class InputKind {
  Binary,  // bytes with no structure the mutator knows (PNG has its own fix-up)
  Json,    // JSON text: token swaps, hostile numbers and strings, deep nesting
  Text,    // line and tab separated text
};

class Mutator {
 public:
  // `seeds` must not be empty; they are copied.
  Mutator(std::vector<std::string> seeds, InputKind kind);

  // One mutant: a random seed with one to four random mutations applied.
  std::string Next();

  const std::vector<std::string>& seeds() const { return seeds_; }

  // Applied to four mutants in five after mutation (checksum repair and the like).
  std::function<void(std::string&)> fixUp;

 private:
  void MutateOnce(std::string& s);
  void MutateBytes(std::string& s);
  void MutateJson(std::string& s);
  void MutateText(std::string& s);

  const std::string& AnySeed() const;

  std::vector<std::string> seeds_;
  InputKind kind_;
};

// Recomputes the checksum of every PNG chunk whose length lies within the
// data, so a mutant gets past the checksum test into the image decoder.
void RepairPngChecksums(std::string& png);

}  // namespace ws::fuzz

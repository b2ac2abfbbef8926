#include "patch/bps_delta_writer.h"

#include <algorithm>
#include <cstddef>

#include "patch/bps_common_length.h"
#include "patch/bps_encoder.h"
#include "patch/bps_match_finder.h"

namespace korvix {
namespace {

// Runs of bytes equal to the source at the same place at least this long stay out of the
// index; shorter ones cost less to index than a missed copy would.
constexpr size_t kUnindexedRun = 16;
// A choice that covers fewer bytes than this is checked against starting one byte later.
constexpr size_t kLookAheadBelow = 256;

enum class TKind { kNone, kSourceRead, kSourceCopy, kTargetCopy };

struct TChoice {
  TKind Kind = TKind::kNone;
  size_t From = 0;
  size_t Length = 0;
  ptrdiff_t Gain = 0;  // bytes saved over a TargetRead of the same bytes
};

class TDeltaPlanner {
 public:
  TDeltaPlanner(std::span<const uint8_t> source, std::span<const uint8_t> target,
                const std::string& metadata)
      : source_(source),
        target_(target),
        patch_(source, target, metadata),
        finder_(source, target, IndexedPlaces(source, target)) {}

  std::vector<uint8_t> Run() {
    size_t p = 0;
    while (p < target_.size()) {
      TChoice best = Best(p);
      const ptrdiff_t needed = literals_ > 0 ? 2 : 1;
      if (best.Kind != TKind::kNone && best.Gain >= needed && best.Length < kLookAheadBelow &&
          p + 1 < target_.size() && Best(p + 1).Gain > best.Gain + 1) {
        best.Kind = TKind::kNone;  // one literal byte, then the better choice
      }
      if (best.Kind == TKind::kNone || best.Gain < needed) {
        ++literals_;
        ++p;
        continue;
      }
      Take(best);
      p += best.Length;
    }
    Flush();
    return patch_.Finish();
  }

 private:
  static std::vector<bool> IndexedPlaces(std::span<const uint8_t> source,
                                         std::span<const uint8_t> target) {
    std::vector<bool> indexed(target.size(), true);
    const size_t common = std::min(source.size(), target.size());
    size_t p = 0;
    while (p < common) {
      const size_t same = BPSCommonLength(source.data() + p, target.data() + p, common - p);
      if (same >= kUnindexedRun) std::fill(indexed.begin() + p, indexed.begin() + p + same, false);
      p += same + 1;
    }
    return indexed;
  }

  void Consider(TChoice& best, TKind kind, size_t from, size_t length, size_t cost) const {
    if (length == 0) return;
    const ptrdiff_t gain = ptrdiff_t(length) - ptrdiff_t(cost);
    if (best.Kind == TKind::kNone || gain > best.Gain) best = {kind, from, length, gain};
  }

  void ConsiderSource(TChoice& best, size_t p, size_t from) const {
    if (from >= source_.size()) return;
    const size_t length = BPSCommonLength(source_.data() + from, target_.data() + p,
                                          std::min(source_.size() - from, target_.size() - p));
    if (length > 0)
      Consider(best, TKind::kSourceCopy, from, length, patch_.SourceCopyCost(from, length));
  }

  void ConsiderTarget(TChoice& best, size_t p, size_t from) const {
    if (from >= p) return;
    // The copy may overlap the bytes it writes: it reads them after writing them.
    const size_t length =
        BPSCommonLength(target_.data() + from, target_.data() + p, target_.size() - p);
    if (length > 0)
      Consider(best, TKind::kTargetCopy, from, length, patch_.TargetCopyCost(from, length));
  }

  TChoice Best(size_t p) const {
    TChoice best;
    if (p < source_.size()) {
      const size_t same = BPSCommonLength(source_.data() + p, target_.data() + p,
                                          std::min(source_.size(), target_.size()) - p);
      if (same > 0) Consider(best, TKind::kSourceRead, p, same, patch_.SourceReadCost(same));
    }
    if (sourceShift_ != 0) ConsiderSource(best, p, size_t(ptrdiff_t(p) + sourceShift_));
    if (targetShift_ != 0) ConsiderTarget(best, p, size_t(ptrdiff_t(p) + targetShift_));
    TBPSMatchFinder::TCandidate candidates[2];
    const int count = finder_.Candidates(p, candidates);
    for (int k = 0; k < count; ++k) {
      if (candidates[k].InSource) {
        ConsiderSource(best, p, candidates[k].From);
      } else {
        ConsiderTarget(best, p, candidates[k].From);
      }
    }
    return best;
  }

  void Flush() {
    if (literals_ > 0) patch_.TargetRead(literals_);
    literals_ = 0;
  }

  void Take(const TChoice& choice) {
    Flush();
    switch (choice.Kind) {
      case TKind::kSourceRead:
        patch_.SourceRead(choice.Length);
        break;
      case TKind::kSourceCopy:
        sourceShift_ = ptrdiff_t(choice.From) - ptrdiff_t(patch_.Written());
        patch_.SourceCopy(choice.From, choice.Length);
        break;
      case TKind::kTargetCopy:
        targetShift_ = ptrdiff_t(choice.From) - ptrdiff_t(patch_.Written());
        patch_.TargetCopy(choice.From, choice.Length);
        break;
      case TKind::kNone:
        break;
    }
  }

  std::span<const uint8_t> source_;
  std::span<const uint8_t> target_;
  TBPSEncoder patch_;
  TBPSMatchFinder finder_;
  size_t literals_ = 0;
  // The distance from the target to where the last SourceCopy and TargetCopy read: going
  // on along the same line is cheap to code and often right after an edit.
  ptrdiff_t sourceShift_ = 0;
  ptrdiff_t targetShift_ = 0;
};

}  // namespace

std::vector<uint8_t> CreateDeltaBPS(std::span<const uint8_t> source,
                                    std::span<const uint8_t> target, const std::string& metadata) {
  return TDeltaPlanner(source, target, metadata).Run();
}

}  // namespace korvix

#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace korvix {

// The console's sound through Qt Multimedia's default output, where Qt Multimedia is
// installed and an output exists; silent otherwise. Samples that the output has no
// room for are dropped, so the sound never holds the picture back.
class TPlaySound : public QObject {
  Q_OBJECT

 public:
  explicit TPlaySound(QObject* parent = nullptr);
  ~TPlaySound() override;

  // Opens the output for 16-bit stereo at this rate; false when there is none.
  bool Start(double sampleRate);
  void Stop();
  bool Playing() const;
  // Interleaved left/right samples.
  void Push(const std::vector<int16_t>& samples);

 private:
  struct TOutput;
  std::unique_ptr<TOutput> output_;
};

}  // namespace korvix

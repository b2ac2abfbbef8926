/*
 * Plays 16-bit stereo samples by writing them to an audio sink, when KORVIX_HAVE_MULTIMEDIA is
 * defined. Start opens the sink and keeps the device it writes to, Push feeds that device, and
 * Stop drops both. A non-null Device is what marks the output as open.
 */
#include "play/play_sound.h"

#ifdef KORVIX_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#endif

#include <algorithm>

namespace korvix {

// Device belongs to Sink, so it is valid only while Sink lives, and the two are set and cleared
// together.
struct TPlaySound::TOutput {
#ifdef KORVIX_HAVE_MULTIMEDIA
  std::unique_ptr<QAudioSink> Sink;
  QIODevice* Device = nullptr;
#endif
};

TPlaySound::TPlaySound(QObject* parent) : QObject(parent), output_(std::make_unique<TOutput>()) {}

TPlaySound::~TPlaySound() {
  Stop();
}

bool TPlaySound::Start(double sampleRate) {
  // A second Start replaces the output that is already open.
  Stop();
#ifdef KORVIX_HAVE_MULTIMEDIA
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || sampleRate <= 0) return false;
  QAudioFormat format;
  format.setSampleRate(static_cast<int>(sampleRate));
  format.setChannelCount(2);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return false;
  output_->Sink = std::make_unique<QAudioSink>(device, format);
  // A tenth of a second of buffer: enough to ride over a late frame, short enough
  // that the sound stays with the picture.
  output_->Sink->setBufferSize(static_cast<qsizetype>(sampleRate * 4 / 10));
  output_->Device = output_->Sink->start();
  if (!output_->Device) {
    output_->Sink.reset();
    return false;
  }
  return true;
#else
  (void)SampleRate;
  return false;
#endif
}

void TPlaySound::Stop() {
#ifdef KORVIX_HAVE_MULTIMEDIA
  if (output_->Sink) output_->Sink->stop();
  output_->Sink.reset();
  output_->Device = nullptr;
#endif
}

bool TPlaySound::Playing() const {
#ifdef KORVIX_HAVE_MULTIMEDIA
  return output_->Device != nullptr;
#else
  return false;
#endif
}

void TPlaySound::Push(const std::vector<int16_t>& samples) {
#ifdef KORVIX_HAVE_MULTIMEDIA
  if (!output_->Device || samples.empty()) return;
  // One left/right pair takes four bytes, so the free room is rounded down to a multiple of four:
  // 1023 becomes 1020. A partial pair would swap the channels from then on.
  const qsizetype room = output_->Sink->bytesFree() & ~qsizetype{3};
  const qsizetype bytes = std::min<qsizetype>(room, static_cast<qsizetype>(samples.size() * 2));
  if (bytes > 0) output_->Device->write(reinterpret_cast<const char*>(samples.data()), bytes);
#else
  (void)Samples;
#endif
}

}  // namespace korvix

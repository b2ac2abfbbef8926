#!/usr/bin/env python3
"""Writes zuza.wav, the short jingle the about box plays for its secret code.

A rising four-note square-wave arpeggio with a short decay on each note, in the
spirit of the console's pulse channels: 8-bit mono PCM at 22050 Hz, well under a
second, so the resource stays small. Run it again only to change the jingle.
"""
import os
import struct
import wave

RATE = 22050
NOTES = [(523.25, 0.09), (659.25, 0.09), (783.99, 0.09), (1046.50, 0.25)]  # C5 E5 G5 C6


def square(freq, seconds):
    count = int(RATE * seconds)
    period = RATE / freq
    for i in range(count):
        envelope = 1.0 - i / count * 0.8
        high = (i % period) < period / 2
        yield int(128 + (44 if high else -44) * envelope)


def main():
    samples = bytearray()
    for freq, seconds in NOTES:
        samples.extend(square(freq, seconds))
    samples.extend([128] * int(RATE * 0.02))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "zuza.wav")
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(samples))


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Measures sound against picture on GStreamer's timeline, and on ffmpeg's for comparison.

For each file given: the time of every white flash (the first decoded frame whose mean luma
rises above --bright) and of every tone onset (the first sample louder than -30 dBFS after at
least --gap seconds of quiet), then each flash paired with the tone onset of the same rank and the
offset tone minus flash. A positive offset is sound heard late.

GStreamer's times are running times (what its sinks play by), from decodebin; ffmpeg's are the
pts_time of `ffmpeg -i FILE -f null -` with signalstats, and astats over blocks of 48 samples.

Needs Debian's python3-gi and gir1.2-gstreamer-1.0, the GStreamer
plugins that decode the files (plugins-base, -good, -libav), and ffmpeg for --ffmpeg.
Run it with the system Python, which holds the GObject bindings:

    /usr/bin/python3 bench/convert/sync_on_gstreamer.py [--ffmpeg] [--json] FILE...
"""

import argparse
import array
import json
import re
import subprocess
import sys

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402  (the version must be chosen first)

SILENCE_DB = -30.0


class Onsets:
    """Times at which a level rises above a threshold after `gap` seconds below it."""

    def __init__(self, gap):
        self.gap = gap
        self.times = []
        self.last_high = None

    def high_at(self, time):
        if self.last_high is None or time - self.last_high > self.gap:
            self.times.append(time)
        self.last_high = time


def gstreamer_events(path, bright, loud, gap):
    """Flash and tone onset times, in seconds of running time, as GStreamer decodes path."""
    Gst.init(None)
    pipeline = Gst.Pipeline.new("measure")
    source = Gst.ElementFactory.make("filesrc")
    source.set_property("location", path)
    decoder = Gst.ElementFactory.make("decodebin")
    pipeline.add(source)
    pipeline.add(decoder)
    source.link(decoder)
    flashes = Onsets(gap)
    tones = Onsets(gap)
    first = {}

    def running_seconds(sample, pts):
        segment = sample.get_segment()
        return segment.to_running_time(Gst.Format.TIME, pts) / Gst.SECOND

    def on_picture(sink):
        sample = sink.emit("pull-sample")
        buffer = sample.get_buffer()
        time = running_seconds(sample, buffer.pts)
        first.setdefault("video", time)
        ok, info = buffer.map(Gst.MapFlags.READ)
        if ok:
            if sum(info.data) / max(len(info.data), 1) > bright:
                flashes.high_at(time)
            buffer.unmap(info)
        return Gst.FlowReturn.OK

    def on_sound(sink):
        sample = sink.emit("pull-sample")
        buffer = sample.get_buffer()
        rate = sample.get_caps().get_structure(0).get_value("rate")
        start = running_seconds(sample, buffer.pts)
        first.setdefault("audio", start)
        ok, info = buffer.map(Gst.MapFlags.READ)
        if ok:
            samples = array.array("h", info.data)
            buffer.unmap(info)
            if samples and max(max(samples), -min(samples)) > loud:
                for index, value in enumerate(samples):
                    if abs(value) > loud:
                        tones.high_at(start + index / rate)
        return Gst.FlowReturn.OK

    def branch(names, caps, callback):
        elements = [Gst.ElementFactory.make(name) for name in names]
        sink = Gst.ElementFactory.make("appsink")
        sink.set_property("caps", Gst.Caps.from_string(caps))
        sink.set_property("sync", False)
        sink.set_property("emit-signals", True)
        sink.connect("new-sample", callback)
        elements.append(sink)
        for element in elements:
            pipeline.add(element)
            element.sync_state_with_parent()
        for left, right in zip(elements, elements[1:]):
            left.link(right)
        return elements[0].get_static_pad("sink")

    taken = set()

    def on_pad(_decoder, pad):
        kind = pad.query_caps(None).get_structure(0).get_name().split("/")[0]
        if kind in taken:
            return
        if kind == "video":
            target = branch(["queue", "videoconvert"], "video/x-raw,format=GRAY8", on_picture)
        elif kind == "audio":
            target = branch(["queue", "audioconvert"],
                            "audio/x-raw,format=S16LE,layout=interleaved,channels=1", on_sound)
        else:
            return
        taken.add(kind)
        pad.link(target)

    decoder.connect("pad-added", on_pad)
    pipeline.set_state(Gst.State.PLAYING)
    message = pipeline.get_bus().timed_pop_filtered(
        Gst.CLOCK_TIME_NONE, Gst.MessageType.EOS | Gst.MessageType.ERROR)
    pipeline.set_state(Gst.State.NULL)
    if message.type == Gst.MessageType.ERROR:
        error, _debug = message.parse_error()
        raise RuntimeError(f"GStreamer could not decode {path}: {error.message}")
    return flashes.times, tones.times, first


def ffmpeg_report(path, options):
    command = ["ffmpeg", "-hide_banner", "-nostdin", "-i", path] + options + ["-f", "null", "-"]
    return subprocess.run(command, capture_output=True, text=True, check=True).stderr


def onsets_in(report, key, threshold, gap):
    """Times, from the pts_time lines of report, at which the value printed as key= rises
    above threshold after gap seconds below it."""
    onsets = Onsets(gap)
    time = 0.0
    for line in report.splitlines():
        found = re.search(r"pts_time:(\S+)", line)
        if found:
            time = float(found.group(1))
        found = re.search(key + r"=(\S+)", line)
        if found and float(found.group(1)) > threshold:
            onsets.high_at(time)
    return onsets.times


def ffmpeg_events(path, bright, gap):
    """Flash and tone onset times, in seconds, as ffmpeg decodes path."""
    report = ffmpeg_report(
        path, ["-an", "-vf", "signalstats,metadata=print:key=lavfi.signalstats.YAVG"])
    flashes = onsets_in(report, "YAVG", bright, gap)
    # Blocks of 48 samples, a millisecond at 48 kHz, each with its time and peak level.
    report = ffmpeg_report(
        path, ["-vn", "-af", "asetnsamples=n=48:p=0,astats=metadata=1:reset=1,"
               "ametadata=print:key=lavfi.astats.Overall.Peak_level"])
    return flashes, onsets_in(report, "Peak_level", SILENCE_DB, gap)


def pair(flashes, tones):
    """The n-th flash with the n-th tone onset, in order, None where either runs out.

    In order rather than nearest, so that a picture played too fast or too slow still pairs
    each flash with its own tone however far apart they drift."""
    pairs = []
    for index in range(max(len(flashes), len(tones))):
        flash = flashes[index] if index < len(flashes) else None
        tone = tones[index] if index < len(tones) else None
        pairs.append({"flash": None if flash is None else round(flash, 4),
                      "tone": None if tone is None else round(tone, 4),
                      "offset_ms": None if flash is None or tone is None
                      else round((tone - flash) * 1000, 1)})
    return pairs


def seconds(time):
    return "     none" if time is None else f"{time:9.4f} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("files", nargs="+")
    parser.add_argument("--ffmpeg", action="store_true", help="measure on ffmpeg's timeline too")
    parser.add_argument("--json", action="store_true", help="print one JSON object per file")
    parser.add_argument("--bright", type=float, default=180, help="mean luma of a flash (0-255)")
    parser.add_argument("--gap", type=float, default=0.3, help="seconds of quiet between events")
    args = parser.parse_args()
    loud = round(32768 * 10 ** (SILENCE_DB / 20))
    status = 0
    for path in args.files:
        result = {"file": path}
        try:
            flashes, tones, first = gstreamer_events(path, args.bright, loud, args.gap)
            result["gstreamer"] = pair(flashes, tones)
            result["gstreamer_first"] = {kind: round(time, 4) for kind, time in first.items()}
            if args.ffmpeg:
                result["ffmpeg"] = pair(*ffmpeg_events(path, args.bright, args.gap))
        except (RuntimeError, subprocess.CalledProcessError) as error:
            result["error"] = str(error)
            status = 1
        if args.json:
            print(json.dumps(result))
            continue
        print(path)
        if "error" in result:
            print(f"  error: {result['error']}")
            continue
        for timeline in ("gstreamer", "ffmpeg"):
            for event in result.get(timeline, []):
                print(f"  {timeline:9} flash {seconds(event['flash'])}  tone "
                      f"{seconds(event['tone'])}  offset " + ("none" if event["offset_ms"] is None
                                                             else f"{event['offset_ms']:+.1f} ms"))
    return status


if __name__ == "__main__":
    sys.exit(main())

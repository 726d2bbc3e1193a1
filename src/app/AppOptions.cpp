/*
 * Turns the command-line arguments into an AppOptions, or refuses them with one message.
 * ParseAppOptions reads the list once from left to right, taking values through two small lambdas
 * and checking them as they come, with mode names looked up in GameModes. Rules that join several
 * options are tested after the loop, so they hold whatever order the arguments came in. The first
 * problem found ends the parse, and files named by an option are not opened here.
 */
#include "content/GameModes.h"
#include "app/AppOptions.h"

#include <charconv>

namespace ws {
namespace {

// The whole text must be the number: for "12x" from_chars stops at the x, so p is not end and the
// result is false, though out already holds 12. Empty text, a leading space or plus sign, and a
// value too large for T fail as well. Callers must not use out after false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// Splits at the first x: "540x1170" gives 540 and 1170, while "540x1170x2" fails because "1170x2"
// is not a number. On false, w and h may already have been changed.
bool ParseSize(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 64 && h >= 64 &&
         w <= 8192 && h <= 8192;
}

}  // namespace

// This text is written by hand, apart from the parser, so an option or limit changed in one has to
// be changed in the other.
const char* AppUsage() {
  return R"(usage: woodshop [options]
  --headless              run without a window (tests, scripts, the built-in player)
  --data-dir DIR          where the settings database and pictures live
                          (default: $XDG_DATA_HOME/woodshop or ~/.local/share/woodshop)
  --now "YYYY-MM-DD HH:MM:SS"   the local date-time the clock starts at (a year before 9999)
  --seed N                seed of the game's random source
  --frames N              run N frames at 1/60 s, then quit (saving as on quit)
  --dump-state            print the game state as one JSON object at exit
  --script FILE           play a scenario script
  --play MODE             open a mode directly
  --target FILE           the target piece to turn (a target JSON file)
  --level FILE            the board level to play (a level JSON file)
  --autoplay MODE         let the mode's built-in player play (with --headless)
  --levels N              levels for --autoplay (default 1)
  --window WxH            window size in pixels (default 540x1170); also the
                          screen of a script or a headless run, over the script's own
  --screenshot FILE       write the window as a PNG after --after-frames N frames and quit
  --after-frames N        frames before the screenshot (default 120)
  --remote-config FILE    remote configuration values (JSON)
  --analytics-unavailable the analytics service reports it cannot start
  --ads MODE              simulated adverts: normal, none, offline or failing
  --review MODE           the in-app review without a store: succeed or fail
  --export-piece ID       write the kept piece ID (from the data folder) as a model, then exit
  --out FILE              the model file: .glb (binary glTF, painted) or .stl (millimetres)
  --record FILE           write the run (its start, every touch, a state hash per
                          frame) to FILE; a failed script or built-in player run
                          writes one to the temporary folder by itself
  --replay FILE           play a recording back (headless or in a window) and
                          report the first frame whose state differs
  --verbose               debug lines in the log
  --help                  this text
exit status: 0 done, 1 a run failed (a script, a built-in player, a replay that
differs), 2 refused arguments or input, 3 no display, 4 no OpenGL, 5 the data
folder is in use by another copy of the game, 6 the run's progress could not be saved
)";
}

// The list must not include the program's name, since reading starts at index 0. On failure error
// holds the message and the options read so far are dropped; on success error is left as it was.
// When a value option is repeated, the last one wins. --help does not stop the loop, so a bad
// argument after it is still refused.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on so that the loop does not read the value as an option. The value is taken
    // whatever it looks like, even with a leading dash. Since a refers to the string and not to
    // the index, it still names the option afterwards.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Both limits are allowed values. out may hold a refused number after false, so callers return
    // at once.
    auto number = [&](int& out, int lo, int hi) -> bool {
      std::string v;
      if (!value(v)) return false;
      if (!ParseNumber(v, out) || out < lo || out > hi) {
        error = a + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
                v + "'";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--analytics-unavailable") {
      o.analyticsUnavailable = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      // An empty string given as the argument passes value(), so it is refused separately here.
      if (o.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
    } else if (a == "--now") {
      if (!value(v)) return std::nullopt;
      o.now = DateTime::ParseIso(v);
      if (!o.now) {
        error = "--now needs \"YYYY-MM-DD HH:MM:SS\", not '" + v + "'";
        return std::nullopt;
      }
      // The record keeps four-digit years; a clock started in 9999 runs into years it cannot read back.
      if (o.now->Year() >= 9999) {
        error = "--now needs a year before 9999, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // With an unsigned type from_chars accepts no minus sign, so "-1" is refused and does not
      // wrap to a huge seed.
      unsigned long long s = 0;
      if (!ParseNumber(v, s)) {
        error = "--seed needs a non-negative whole number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--frames") {
      int n = 0;
      if (!number(n, 0, 100000000)) return std::nullopt;
      o.frames = n;
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return std::nullopt;
    } else if (a == "--play" || a == "--autoplay") {
      // One branch serves both options; the reference picks the field, and the mode name is
      // checked in the same way for each.
      std::string& mode = a == "--play" ? o.play : o.autoplay;
      if (!value(mode)) return std::nullopt;
      const GameMode* known = GameModes::Find(mode);
      if (!known) {
        error = a + " knows the modes " + GameModes::Names() + ", not '" + mode + "'";
        return std::nullopt;
      }
      if (a == "--autoplay" && !known->autoplay) {
        error = "the mode '" + mode + "' has no built-in player";
        return std::nullopt;
      }
    } else if (a == "--levels") {
      if (!number(o.levels, 1, 100000)) return std::nullopt;
    } else if (a == "--target" || a == "--level") {
      // Both options fill the same field, so if both are given the later one counts.
      if (!value(o.targetPath)) return std::nullopt;
    } else if (a == "--window") {
      if (!value(v)) return std::nullopt;
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--window needs WIDTHxHEIGHT (64 to 8192 each), not '" + v + "'";
        return std::nullopt;
      }
      // Kept apart from the size, because an explicit 540x1170 would otherwise look the same as
      // the default.
      o.windowGiven = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return std::nullopt;
    } else if (a == "--after-frames") {
      if (!number(o.afterFrames, 1, 10000000)) return std::nullopt;
    } else if (a == "--export-piece") {
      if (!value(o.exportPiece)) return std::nullopt;
    } else if (a == "--out") {
      if (!value(o.outPath)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(o.recordPath)) return std::nullopt;
    } else if (a == "--replay") {
      if (!value(o.replayPath)) return std::nullopt;
    } else if (a == "--remote-config") {
      if (!value(o.remoteConfigPath)) return std::nullopt;
    } else if (a == "--ads") {
      if (!value(o.ads)) return std::nullopt;
      if (o.ads != "normal" && o.ads != "none" && o.ads != "offline" && o.ads != "failing") {
        error = "--ads needs normal, none, offline or failing, not '" + o.ads + "'";
        return std::nullopt;
      }
    } else if (a == "--review") {
      if (!value(o.review)) return std::nullopt;
      if (o.review != "succeed" && o.review != "fail") {
        error = "--review needs succeed or fail, not '" + o.review + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  // The ending is matched with its case, so "piece.GLB" does not count as a model. An empty
  // outPath gives false too, which lets the next test also catch --export-piece without --out.
  const bool model = o.outPath.ends_with(".glb") || o.outPath.ends_with(".stl");
  if (!o.exportPiece.empty() && !model) {
    error = "--export-piece needs --out FILE.glb or FILE.stl";
    return std::nullopt;
  }
  // The opposite case: --out on its own is refused whatever its ending.
  if (!o.outPath.empty() && o.exportPiece.empty()) {
    error = "--out goes with --export-piece ID";
    return std::nullopt;
  }
  // A recording fixes the whole run, so options that would also drive or record it are refused.
  // Others, such as --headless or --window, may still go with --replay.
  if (!o.replayPath.empty() && (!o.recordPath.empty() || !o.scriptPath.empty() || !o.autoplay.empty() ||
                                 !o.play.empty() || o.frames)) {
    error = "--replay plays what its recording says: no --record, --script, --play, --autoplay or --frames";
    return std::nullopt;
  }
  // Tested only now because --headless may come after --autoplay in the list.
  if (!o.autoplay.empty() && !o.headless) {
    error = "--autoplay runs headless: add --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace ws

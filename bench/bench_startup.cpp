// Start-up: the time from starting the editor until its window is mapped on
// the X server, against a bare Qt main window with a menu bar started the same
// way, in alternating pairs; once in the session's language, once in French
// (both load their translations). Each program is ended (SIGKILL) as soon as its
// window is mapped; its processor time is taken from the ended process.
//
// Needs an X server (DISPLAY); `./dev.sh bench` runs the benchmarks under
// xvfb-run. Nothing else may map windows on that server meanwhile.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StartResult {
  double wallSeconds = 0;
  double cpuSeconds = 0;
};

// An X connection that hears of every top-level window being mapped.
class MapWatcher {
 public:
  MapWatcher() {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
      xcb_disconnect(connection_);
      throw std::runtime_error("no X server (DISPLAY)");
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: once it returns, the server reports every map.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }
  ~MapWatcher() { xcb_disconnect(connection_); }
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;

  // Waits for the next ordinary (not override-redirect) window to be mapped.
  void WaitForMap() {
    for (;;) {
      xcb_generic_event_t* event = xcb_wait_for_event(connection_);
      if (!event) throw std::runtime_error("the X connection broke");
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                          !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
      std::free(event);
      if (mapped) return;
    }
  }

 private:
  xcb_connection_t* connection_ = nullptr;
};

std::string ProgramDir() {
  return fs::canonical("/proc/self/exe").parent_path().string();
}

// A private settings and data folder for the programs started, so that no
// recent files or recovery copies of the user's come into it.
class ScratchHome {
 public:
  ScratchHome() {
    char pattern[] = "/tmp/kestrova-startup-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;  // made 0700, as a runtime folder must be
  }
  ~ScratchHome() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  // The session's environment with the folders above, and with `language`
  // (NAME=VALUE settings) in place of its language settings when given.
  std::vector<std::string> Environment(const std::vector<std::string>& language) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      const bool languageSetting =
          entry.rfind("LANGUAGE=", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0 ||
          entry.rfind("LC_MESSAGES=", 0) == 0 || entry.rfind("LANG=", 0) == 0;
      if (languageSetting && !language.empty()) continue;
      if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
          entry.rfind("XDG_CACHE_HOME=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
          entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0 ||
          entry.rfind("QT_QPA_PLATFORM=", 0) == 0) {
        continue;
      }
      env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    env.push_back("XDG_DATA_HOME=" + (root_ / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (root_ / "cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + root_.string());
    env.push_back("QT_QPA_PLATFORM=xcb");
    // Where no session bus runs, Qt's accessibility would start dbus-launch
    // for one; a desktop has a bus and answers at once. A bus that is not
    // there fails as fast, without a process started.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string());
    env.insert(env.end(), language.begin(), language.end());
    return env;
  }

  // A killed editor leaves its recovery lock behind; take it away, so that
  // every start finds the same folder.
  void ClearLeftovers() const {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "data", ignored)) {
      if (entry.is_regular_file(ignored)) fs::remove(entry.path(), ignored);
    }
  }

 private:
  fs::path root_;
};

StartResult StartUntilMapped(const std::string& program, const ScratchHome& home,
                             const std::vector<std::string>& language, MapWatcher& watcher) {
  std::vector<std::string> env = home.Environment(language);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
    throw std::runtime_error("could not start " + program);
  }
  watcher.WaitForMap();
  const Clock::time_point mapped = Clock::now();
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  home.ClearLeftovers();
  return {std::chrono::duration<double>(mapped - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts the bare window and then the editor. The counters
// are medians over the pairs: the editor's times, the bare window's, and
// the ratios of the two within each pair. With french:1 both start with
// LANG=fr_FR.UTF-8 (no C library locale needed), loading Qt's French texts
// and, for the editor, its own.
void BM_StartupPair(benchmark::State& state) {
  std::vector<std::string> language;
  if (state.range(0) == 1) {
    language = {"LANG=fr_FR.UTF-8", "LANGUAGE=fr"};
    state.SetLabel("LANG=fr_FR.UTF-8");
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("needs an X server: run under xvfb-run");
    return;
  }
  const std::string dir = ProgramDir();
  const std::string bare = dir + "/bare_window";
  // Another build of the editor may be compared: KESTROVA_STARTUP_EDITOR=path.
  const char* other = std::getenv("KESTROVA_STARTUP_EDITOR");
  const std::string editor = other && *other ? other : KESTROVA_APP_BINARY;
  try {
    ScratchHome home;
    MapWatcher watcher;
    // One start of each first, so that both find their libraries and fonts
    // in the page cache.
    StartUntilMapped(bare, home, language, watcher);
    StartUntilMapped(editor, home, language, watcher);
    std::vector<double> bareWall, editorWall, wallRatio, bareCpu, editorCpu, cpuRatio;
    for (auto _ : state) {
      const StartResult b = StartUntilMapped(bare, home, language, watcher);
      const StartResult e = StartUntilMapped(editor, home, language, watcher);
      state.SetIterationTime(e.wallSeconds);
      bareWall.push_back(b.wallSeconds * 1e3);
      editorWall.push_back(e.wallSeconds * 1e3);
      wallRatio.push_back(e.wallSeconds / b.wallSeconds);
      bareCpu.push_back(b.cpuSeconds * 1e3);
      editorCpu.push_back(e.cpuSeconds * 1e3);
      cpuRatio.push_back(b.cpuSeconds > 0 ? e.cpuSeconds / b.cpuSeconds : 0);
    }
    state.counters["bare_ms"] = Median(bareWall);
    state.counters["editor_ms"] = Median(editorWall);
    state.counters["ratio"] = Median(wallRatio);
    state.counters["bare_cpu_ms"] = Median(bareCpu);
    state.counters["editor_cpu_ms"] = Median(editorCpu);
    state.counters["cpu_ratio"] = Median(cpuRatio);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
  }
}
BENCHMARK(BM_StartupPair)
    ->ArgName("french")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

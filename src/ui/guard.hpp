// What the component layer does around the two places where the system runs
// code of ours or where we wait for it: every window procedure entry takes
// the program's lock (enter/leave), and every wait for messages gives it up
// (release/reacquire). The layer knows no program; whoever runs one installs
// a Guard. Without one, nothing happens around those places.
#pragma once

namespace tailrun::ui {

class Guard {
 public:
  virtual ~Guard() = default;
  virtual void enter() = 0;
  virtual void leave() = 0;
  virtual int release() = 0;  // returns what reacquire needs
  virtual void reacquire(int depth) = 0;
};

void set_guard(Guard* guard);
Guard* guard();

// Held while a window procedure runs.
class EntryScope {
 public:
  EntryScope() {
    if (guard() != nullptr) guard()->enter();
  }
  ~EntryScope() {
    if (guard() != nullptr) guard()->leave();
  }
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;
};

// Held while waiting for messages.
class WaitScope {
 public:
  WaitScope() : depth_(guard() != nullptr ? guard()->release() : 0) {}
  ~WaitScope() {
    if (guard() != nullptr) guard()->reacquire(depth_);
  }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;

 private:
  int depth_;
};

}  // namespace tailrun::ui

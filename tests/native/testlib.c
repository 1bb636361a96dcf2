/* A small library for the library-call tests: functions that show exactly
   what they received, functions with the callee-pops convention, and
   functions that call back into the program, on its thread or another. */
#include <pthread.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))
#define STDCALL __attribute__((stdcall))

/* ---- What arrived on the stack */

static uint32_t recorded[64];
static int recorded_count;

/* Keeps the n 32-bit words that follow n. */
EXPORT int32_t tl_record(int32_t n, ...) {
  va_list words;
  va_start(words, n);
  recorded_count = n < 0 ? 0 : (n > 64 ? 64 : n);
  for (int i = 0; i < recorded_count; ++i) recorded[i] = va_arg(words, uint32_t);
  va_end(words);
  return recorded_count;
}

/* Word i of the last tl_record call. */
EXPORT uint32_t tl_word(int32_t i) {
  return i >= 0 && i < recorded_count ? recorded[i] : 0xDEADBEEF;
}

/* The text a recorded word points to, copied while the pointer is alive. */
static char recorded_text[256];
EXPORT int32_t tl_record_text(int32_t n, const char* a, const char* b, const char* c) {
  const char* texts[3] = {a, b, c};
  recorded_text[0] = 0;
  for (int i = 0; i < n && i < 3; ++i) {
    strncat(recorded_text, texts[i] ? texts[i] : "(null)",
            sizeof recorded_text - strlen(recorded_text) - 2);
    strcat(recorded_text, "|");
  }
  return (int32_t)strlen(recorded_text);
}
EXPORT const char* tl_recorded_text(void) { return recorded_text; }

/* Writes "filled" into the caller's buffer. */
EXPORT int32_t tl_fill(char* buffer) {
  memcpy(buffer, "filled", 6);
  return 6;
}

/* Floating-point results and arguments. */
EXPORT double tl_half(double x) { return x / 2; }
EXPORT float tl_fsum3(float a, float b, float c) { return a + b + c; }
EXPORT double tl_mix(int32_t a, double b, int32_t c) { return a * 100 + b + c * 0.001; }
EXPORT const char* tl_null_text(void) { return 0; }

/* ---- Callee-pops (standard call) functions */

EXPORT STDCALL int32_t tl_std_sub(int32_t a, int32_t b) { return a - b; }
EXPORT STDCALL int32_t tl_std_weigh(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  return a + 10 * b + 100 * c + 1000 * d + 10000 * e;
}
EXPORT STDCALL int32_t tl_std_none(void) { return 77; }

/* ---- Callbacks */

typedef int32_t (*Cb0)(void);
typedef int32_t (*Cb1)(int32_t);
typedef int32_t (*Cb2)(int32_t, int32_t);
typedef int32_t (*Cb3)(int32_t, int32_t, int32_t);
typedef int32_t (*Cb4)(int32_t, int32_t, int32_t, int32_t);
typedef int32_t (*Cb5)(int32_t, int32_t, int32_t, int32_t, int32_t);
typedef int32_t (*Cb6)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

/* Calls f with its first n of the arguments 11, 22, ... 66 and returns its result. */
EXPORT int32_t tl_call(void* f, int32_t n) {
  switch (n) {
    case 0:
      return ((Cb0)f)();
    case 1:
      return ((Cb1)f)(11);
    case 2:
      return ((Cb2)f)(11, 22);
    case 3:
      return ((Cb3)f)(11, 22, 33);
    case 4:
      return ((Cb4)f)(11, 22, 33, 44);
    case 5:
      return ((Cb5)f)(11, 22, 33, 44, 55);
    default:
      return ((Cb6)f)(11, 22, 33, 44, 55, 66);
  }
}

/* Calls f(i) for i from 1 to n and returns the sum of the results. */
EXPORT int32_t tl_call_each(void* f, int32_t n) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= n; ++i) sum += ((Cb1)f)(i);
  return sum;
}

struct ThreadCall {
  Cb1 f;
  int32_t argument;
  int32_t result;
};

static void* thread_main(void* p) {
  struct ThreadCall* call = p;
  call->result = call->f(call->argument);
  return 0;
}

/* Calls f(argument) on a thread of its own, waits for it and returns its result. */
EXPORT int32_t tl_call_on_thread(void* f, int32_t argument) {
  struct ThreadCall call = {(Cb1)f, argument, -1};
  pthread_t thread;
  if (pthread_create(&thread, 0, thread_main, &call) != 0) return -2;
  pthread_join(thread, 0);
  return call.result;
}

/* ---- Faults */

EXPORT int32_t tl_fault(void) {
  volatile int32_t* nowhere = 0;
  *nowhere = 1;
  return 0;
}

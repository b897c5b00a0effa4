#include "platform/memory.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>  // defines __GLIBC__ with glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
namespace {

int given_back = 0;

void GiveFreedMemoryBack() {
  ++given_back;
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

void GiveFreedMemoryBackSoon() {
  // The pages go back after the work under way (a drawing, its painting), not in it.
  static bool pending = false;
  if (pending) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    GiveFreedMemoryBack();
    return;
  }
  pending = true;
  QTimer::singleShot(0, app, [] {
    pending = false;
    GiveFreedMemoryBack();
  });
}

int FreedMemoryGivenBack() { return given_back; }

}  // namespace platform

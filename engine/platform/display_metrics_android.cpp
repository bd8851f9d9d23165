// The Android display-metrics bridge: the mean of DisplayMetrics.xdpi and ydpi of the default
// display, read through JNI from SDL's activity. Compiled only into Android builds.
#ifdef __ANDROID__
#include "engine/platform/display.h"

#include <SDL.h>
#include <jni.h>

namespace engine {
namespace {

// Creates an empty Java DisplayMetrics, lets the default display fill it in, and averages the two
// densities: 420 and 424 give 422. A failed step leaves the result at 0, the bridge's value for
// "not available".
class AndroidDisplayMetrics final : public DisplayMetricsBridge {
 public:
  float displayDensity() override {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    if (!env || !activity) return 0.0f;
    float result = 0.0f;
    jclass metricsClass = env->FindClass("android/util/DisplayMetrics");
    jmethodID ctor = metricsClass ? env->GetMethodID(metricsClass, "<init>", "()V") : nullptr;
    jobject metrics = ctor ? env->NewObject(metricsClass, ctor) : nullptr;
    jclass activityClass = env->GetObjectClass(activity);
    jmethodID getWindowManager =
        env->GetMethodID(activityClass, "getWindowManager", "()Landroid/view/WindowManager;");
    // A missing method ID must not reach the call, so each step runs only if the one before it
    // gave something.
    jobject windowManager =
        getWindowManager ? env->CallObjectMethod(activity, getWindowManager) : nullptr;
    if (metrics && windowManager) {
      jclass wmClass = env->GetObjectClass(windowManager);
      jmethodID getDefaultDisplay =
          env->GetMethodID(wmClass, "getDefaultDisplay", "()Landroid/view/Display;");
      jobject display =
          getDefaultDisplay ? env->CallObjectMethod(windowManager, getDefaultDisplay) : nullptr;
      if (display) {
        jclass displayClass = env->GetObjectClass(display);
        jmethodID getMetrics =
            env->GetMethodID(displayClass, "getMetrics", "(Landroid/util/DisplayMetrics;)V");
        if (getMetrics) {
          // getMetrics returns nothing; it writes into the object passed, which is why that had to
          // be constructed first.
          env->CallVoidMethod(display, getMetrics, metrics);
          jfieldID xdpi = env->GetFieldID(metricsClass, "xdpi", "F");
          jfieldID ydpi = env->GetFieldID(metricsClass, "ydpi", "F");
          if (xdpi && ydpi)
            result = (env->GetFloatField(metrics, xdpi) + env->GetFloatField(metrics, ydpi)) * 0.5f;
        }
        env->DeleteLocalRef(displayClass);
        env->DeleteLocalRef(display);
      }
      env->DeleteLocalRef(wmClass);
    }
    // A failed lookup or a throwing Java call leaves its exception pending, and it would surface
    // in later JNI work. It is cleared here and any partial result dropped.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
      result = 0.0f;
    }
    // Local references are otherwise freed only when the thread returns to Java, so repeated
    // queries would fill the table. The activity counts too: SDL hands out a new local reference
    // per call.
    if (windowManager) env->DeleteLocalRef(windowManager);
    env->DeleteLocalRef(activityClass);
    if (metrics) env->DeleteLocalRef(metrics);
    if (metricsClass) env->DeleteLocalRef(metricsClass);
    env->DeleteLocalRef(activity);
    return result;
  }
};

}  // namespace

std::unique_ptr<DisplayMetricsBridge> makePlatformDisplayMetrics() {
  return std::make_unique<AndroidDisplayMetrics>();
}

}  // namespace engine
#endif

/*
 * Checks how a curve is evaluated, how it orders its keys and how it is read from JSON content.
 * The first tests build curves directly from {time, value, in-slope, out-slope} keys and compare
 * evaluate() with values worked out by hand. The content tests write a small JSON file, load it
 * through Content as a reflected asset, and look at either the resulting curve or the text of the
 * error.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/tween/animation_curve.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeysAndPassesThroughEveryKey) {
  const AnimationCurve c({{0, 1, 0, -2}, {0.5f, 0.3f, 0.4f, 0.4f}, {1, 0.6f, 0, 0}});
  EXPECT_FLOAT_EQ(c.evaluate(-3), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(0), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.3f);
  EXPECT_FLOAT_EQ(c.evaluate(1), 0.6f);
  EXPECT_FLOAT_EQ(c.evaluate(7), 0.6f);
  // A curve without keys has no end value to hold and evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::constant(0.7f).evaluate(0.2f), 0.7f);
}

// Values between keys, worked out by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2.
TEST(AnimationCurve, BetweenKeysItIsTheHermiteCubicOfTheValuesAndSlopes) {
  // t is a time on the curve, not the fraction s within a segment. In the long segment t = 0.5
  // means s = 0.25, and the terms are 0.15625 * 4 + 0.140625 * 2 * 2 - 0.046875 * 2 * 2 = 1.
  struct Case {
    const char* what;
    AnimationCurve curve;
    float t, expected;
  };
  const Case cases[] = {
      {"flat slopes: smoothstep", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.25f, 0.15625f},
      {"flat slopes, middle", AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.5f, 0.5f},
      {"slopes of the chord: a straight line", AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}), 0.3f,
       0.3f},
      // Over a segment 2 long the slopes are scaled by its length: slope 2 stays the line 2t.
      {"long segment, chord slopes", AnimationCurve({{0, 0, 0, 2}, {2, 4, 2, 0}}), 0.5f, 1.0f},
      // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; 0.5*1 + 0.125*(-1) + 0.5*0 - 0.125*0
      {"falling out-slope", AnimationCurve({{0, 1, 0, -1}, {1, 0, 0, 0}}), 0.5f, 0.375f},
      // second segment [1, 3], s = 0.5, dt = 2: 0.5*2 + 0.125*2*1 + 0.5*0 - 0.125*2*(-3)
      {"second segment", AnimationCurve({{0, 0, 0, 0}, {1, 2, 0, 1}, {3, 0, -3, 0}}), 2.0f, 2.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-6f) << c.what;
}

// Put into the Hermite formula, an infinite slope would give no finite value, so such a segment
// holds its left key's value until the next key's time is reached: still 1 at 0.99, then 5 at
// exactly 1.
TEST(AnimationCurve, AnInfiniteSlopeMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve c({{0, 1, 0, inf}, {1, 5, 0, 0}, {2, 3, 0, 0}});
  EXPECT_FLOAT_EQ(c.evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 5.0f);
  // Flat slopes from 5 to 3 put the middle at 4, strictly between the two keys.
  EXPECT_GT(c.evaluate(1.5f), 3.0f);  // the next segment is smooth again
  EXPECT_LT(c.evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  AnimationCurve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
  c.addKey({0.5f, 4, 0, 0});
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c.keys()[1].time, 0.5f);
  EXPECT_FLOAT_EQ(c.keys()[2].time, 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 4.0f);
  // Arguments are start time, start value, end time, end value: the slope is (6 - 2) / (3 - 1) =
  // 2, so at 2.5 the line is at 2 + 1.5 * 2 = 5.
  const AnimationCurve line = AnimationCurve::linear(1, 2, 3, 6);
  EXPECT_FLOAT_EQ(line.evaluate(2.5f), 5.0f);
}

struct CurveAsset : engine::Asset {
  AnimationCurve curve;
  // Binds the JSON field "Curve" to the member. The same name opens the paths in the error texts
  // expected below.
  static void reflect(engine::RecordBuilder<CurveAsset>& t) {
    t.field("Curve", &CurveAsset::curve);
  }
};

class CurveContent : public testsupport::EngineTest {
 protected:
  // Loads {"type": ..., "Curve": curveJson} as a data asset; the error text when it is refused.
  std::string load(const std::string& curveJson, std::shared_ptr<CurveAsset>* out = nullptr) {
    // Repeated on every load, several times within one test, so registering the same name again
    // has to be harmless.
    engine::addAssetType<CurveAsset>("AnimationCurveTestAsset");
    // One file per test and process: the suites may run in parallel.
    const std::string file = ::testing::TempDir() + "curve_asset_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + ".json";
    {
      FILE* f = std::fopen(file.c_str(), "wb");
      const std::string text = R"({"type": "AnimationCurveTestAsset", "Curve": )" + curveJson + "}";
      std::fwrite(text.data(), 1, text.size(), f);
      // Closing flushes the buffered text, which must be on disk before Content opens the file.
      std::fclose(f);
    }
    // The cases of one test reuse the same file name, so a cached asset could otherwise answer for
    // the new text.
    engine::Content::clearCache();
    try {
      auto a = engine::Content::load<CurveAsset>(file);
      std::remove(file.c_str());
      if (out) *out = a;
      return "";
    } catch (const engine::ContentError& e) {
      // The file is removed on this path as well as after a successful load. Exceptions of other
      // types are not caught and fail the test.
      std::remove(file.c_str());
      return e.what();
    }
  }
};

TEST_F(CurveContent, ContentWritesKeysByNameWithTangentsOptional) {
  std::shared_ptr<CurveAsset> a;
  // An empty string means the asset loaded. The assertion stops the test here otherwise, since a
  // would still be null.
  ASSERT_EQ(load(R"([{"time": 0, "value": 1, "outTangent": -1}, {"time": 1, "value": 0}])", &a),
            "");
  ASSERT_EQ(a->curve.keys().size(), 2u);
  EXPECT_FLOAT_EQ(a->curve.keys()[1].inTangent, 0.0f);
  // The same curve as the "falling out-slope" case: 0.5 * 1 - 0.125 * 1 = 0.375.
  EXPECT_NEAR(a->curve.evaluate(0.5f), 0.375f, 1e-6f);
}

TEST_F(CurveContent, BadKeysAreContentErrorsNamingTheKey) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // Content is stricter than the constructor: keys out of order are refused rather than sorted,
  // and so are two keys at the same time. Messages name the key by its index from 0, and the field
  // where one is at fault.
  const Case cases[] = {
      {R"({"time": 0})", "expected an array of keys"},
      {R"([{"time": 1, "value": 0}, {"time": 0.5, "value": 1}])",
       "Curve[1]: key times must increase"},
      {R"([{"time": 0, "value": 0}, {"time": 0, "value": 1}])",
       "Curve[1]: key times must increase"},
      {R"([{"value": 1}])", "Curve[0]: a key needs a time and a value"},
      {R"([{"time": 0, "value": 1, "slope": 2}])", "Curve[0].slope: unknown key field"},
      {R"([{"time": 0, "value": "one"}])", "Curve[0].value: expected a number"},
  };
  for (const Case& c : cases) {
    const std::string error = load(c.json);
    // A substring search, so the message may carry more text around the problem.
    EXPECT_NE(error.find(c.problem), std::string::npos) << c.json << " -> " << error;
  }
}

}  // namespace

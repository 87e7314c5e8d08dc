// Decoding ahead on a worker: the loaders hand out the worker's pixels, byte for byte
// what a decode on the spot gives, each listed decode once; images not listed (or
// listed once and already taken) are decoded on the spot; a missing one stays empty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/thread_refusal.h"
#include "sys/loaders/image.h"
#include "sys/loaders/image_prefetch.h"

namespace {

bool samePixels(const DecodedImage& a, const DecodedImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels != nullptr && b.pixels != nullptr &&
         std::memcmp(a.pixels, b.pixels, static_cast<size_t>(a.width) * a.height * 4) == 0;
}

TEST(ImagePrefetch, LoadersTakeTheWorkersDecodesOnceEach) {
  // The reference decodes, before anything is listed.
  DecodedImage sky = load_jpg_resource(160);
  DecodedImage ramp = load_png_resource(190);
  ASSERT_NE(sky.pixels, nullptr);
  ASSERT_NE(ramp.pixels, nullptr);

  const ImageRef list[] = {{"JPG", 160}, {"PNG", 190}, {"JPG", 160}, {"PNG", 9999}};
  start_image_prefetch(list, 4);
  DecodedImage ahead;
  EXPECT_FALSE(take_prefetched_image("PNG", 160, &ahead)) << "the type counts, not just the id";

  // Out of list order: the loader waits for the one it asks for.
  DecodedImage r = load_png_resource(190);
  DecodedImage s1 = load_jpg_resource(160);
  DecodedImage s2 = load_jpg_resource(160);
  DecodedImage s3 = load_jpg_resource(160);  // a third use: decoded on the spot
  EXPECT_TRUE(samePixels(r, ramp));
  for (const DecodedImage* s : {&s1, &s2, &s3}) EXPECT_TRUE(samePixels(*s, sky));
  EXPECT_NE(s1.pixels, s2.pixels);

  DecodedImage missing = load_png_resource(9999);
  EXPECT_EQ(missing.pixels, nullptr);
  EXPECT_EQ(missing.width, 0);
  end_image_prefetch();
  EXPECT_FALSE(take_prefetched_image("JPG", 160, &ahead));

  for (DecodedImage* image : {&sky, &ramp, &r, &s1, &s2, &s3}) free_image(image);
}

TEST(ImagePrefetch, UntakenDecodesAreReleasedAndAListCanFollow) {
  const ImageRef first[] = {{"JPG", 161}, {"JPG", 162}};
  start_image_prefetch(first, 2);
  end_image_prefetch();  // nobody took them; freed (AddressSanitizer would see a leak)
  const ImageRef second[] = {{"JPG", 163}};
  start_image_prefetch(second, 1);
  DecodedImage ahead;
  ASSERT_TRUE(take_prefetched_image("JPG", 163, &ahead));
  EXPECT_EQ(ahead.width, 1024);
  free_image(&ahead);
  end_image_prefetch();
}

#if defined(__linux__)
// Exits 0 when, with no thread to be had, listing images neither throws nor keeps any:
// the loaders then decode on the spot.
[[noreturn]] void list_without_threads() {
  refuse_new_threads();
  const ImageRef list[] = {{"JPG", 160}, {"PNG", 190}};
  start_image_prefetch(list, 2);
  DecodedImage ahead;
  const bool none = !take_prefetched_image("JPG", 160, &ahead) && !take_prefetched_image("PNG", 190, &ahead);
  end_image_prefetch();
  std::_Exit(none ? 0 : 1);
}

TEST(ImagePrefetch, WithoutAThreadNothingIsListed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(list_without_threads(), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace

/*
 * Keeps an offscreen framebuffer for drawing the 3D view at reduced resolution and stretches the
 * result over the window. Bind allocates if needed and directs drawing to the target; Resolve then
 * copies the view's corner out and leaves the window bound. The size helpers choose the view's
 * pixels and the stretch filter.
 */
#include "platform/backend/sdl/gl_frame_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace mech::gl {

PixelSize ScaledViewSize(int windowWidth, int windowHeight, float scale) {
  if (!std::isfinite(scale) || scale <= 0.0f || scale > 1.0f) scale = 1.0f;
  scale = std::max(scale, RenderQuality::kMinRenderScale);
  auto side = [scale](int pixels) {
    // Half of 1281 is 640.5, which rounds to 641. A window side of 0 counts as 1, so the view is
    // never empty.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(std::max(pixels, 1)) * scale)));
  };
  return {side(windowWidth), side(windowHeight)};
}

bool StretchesByWholePixels(PixelSize view, PixelSize window) {
  if (view.width <= 0 || view.height <= 0 || window.width < view.width || window.height < view.height) return false;
  // 1280x720 over 640x360 passes; 1281 over 641 leaves a remainder and is blended.
  return window.width % view.width == 0 && window.height % view.height == 0;
}

FrameTarget::~FrameTarget() { Release(); }

// Needs the GL context to be current, also when called from the destructor. Zeroed names make a
// second call harmless.
void FrameTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  capacity_ = {};
}

bool FrameTarget::Reserve(PixelSize size) {
  // Growing takes exactly the new size: a 100x50 target asked for 80x60 becomes 80x60, so callers
  // should ask for their largest width and height together.
  if (!fbo_ || size.width > capacity_.width || size.height > capacity_.height) {
    Release();
    PixelSize want = size;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, want.width, want.height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, want.width, want.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("the offscreen 3D view could not be made; drawing at the window's resolution");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      Release();
      return false;
    }
    capacity_ = want;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return true;
}

bool FrameTarget::Bind(PixelSize size) {
  if (!Reserve(size)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void FrameTarget::Resolve(PixelSize view, PixelSize window) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test also clips blits and would cut the picture. It stays off afterwards.
  glDisable(GL_SCISSOR_TEST);
  const GLenum filter = StretchesByWholePixels(view, window) ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, window.width, window.height, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace mech::gl

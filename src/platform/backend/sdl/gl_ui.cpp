/*
 * Each frame the UI graphics are turned into triangles in one ImGui draw list, which is then
 * uploaded and drawn with a small GL program. Init must succeed first, with a GL context current:
 * it takes the font atlas from the background build or makes it on the spot, uploads it and sets
 * up the buffers. Paint walks the graphics, projects those on world-space canvases, emits shapes
 * and text lines, adds the overlay lines and hands the result to DrawData. Positions stay in y-up
 * UI coordinates until Flip converts them for the draw list. The painter has an ImGui context of
 * its own and puts back the one that was current before.
 */
#include "platform/backend/sdl/gl_ui.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>  // the white pixel of the font atlas, for raw triangles

#include <cfloat>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/subtitles.h"
#include "platform/backend/sdl/fill_fan.h"
#include "platform/backend/sdl/gl_program.h"
#include "platform/backend/sdl/gl_shaders.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/frame_readout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"

namespace mech::gl {
namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = 3.14159265f;

// Clamping comes first, because a channel outside 0..1 would spill into its neighbours' bits when
// packed. Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
ImU32 ToImColor(const Vec4& c) {
  Vec4 k = glm::clamp(c, 0.0f, 1.0f);
  return IM_COL32(static_cast<int>(k.r * 255 + 0.5f), static_cast<int>(k.g * 255 + 0.5f),
                  static_cast<int>(k.b * 255 + 0.5f), static_cast<int>(k.a * 255 + 0.5f));
}

// Matches anywhere in the name and is case-sensitive, so callers pass both spellings.
bool NameHas(const std::string& name, const char* a, const char* b) {
  return name.find(a) != std::string::npos || name.find(b) != std::string::npos;
}

// Draw lists count y down from the top; the UI counts y up from the bottom.
struct Flip {
  float height;
  ImVec2 operator()(Vec2 p) const { return ImVec2(p.x, height - p.y); }
};

// Emits one triangle per pair of neighbouring fan points, each with the centre: 5 points give 4
// triangles and 12 vertices. The points are in the element's own space, so rotation and scale come
// from the placement. The atlas's white pixel as texture coordinate lets solid shapes share the
// font texture with the text. The reserved counts must equal the number of PrimVtx calls, as each
// writes one vertex and one index.
void Triangles(ImDrawList* dl, const std::vector<Vec2>& fan, Vec2 centre, const UiPlacement& pl, const Flip& flip,
               ImU32 col) {
  if (fan.size() < 2) return;
  ImVec2 uv = dl->_Data->TexUvWhitePixel;
  int count = static_cast<int>(fan.size()) - 1;
  dl->PrimReserve(count * 3, count * 3);
  ImVec2 c = flip(pl.ToScreen(centre));
  for (int i = 0; i < count; i++) {
    dl->PrimVtx(c, uv, col);
    dl->PrimVtx(flip(pl.ToScreen(fan[i])), uv, col);
    dl->PrimVtx(flip(pl.ToScreen(fan[i + 1])), uv, col);
  }
}

}  // namespace

// A world-space canvas lies in the plane of its transform, in its own units; its elements are
// projected through the canvas's camera (else the main one). Each element is mapped by the
// affine map through three of its projected corners, which is exact enough for the labels and
// bars such canvases carry. False when the element is behind the camera.
bool ProjectWorldSpace(UiVisit& v) {
  // A false result makes Paint drop the element, so it also covers a canvas of another mode, a
  // missing camera and an empty rectangle.
  if (!v.canvas || v.canvas->rootCanvas()->renderMode != RenderMode::WorldSpace) return false;
  Canvas* root = v.canvas->rootCanvas();
  Camera* cam = root->worldCamera ? root->worldCamera.get() : Camera::main();
  if (!cam) return false;
  const UiPlacement& pl = v.placement;
  UiRect r = pl.rect;
  // Both sizes are divisors below.
  if (r.size().x <= 0.0f || r.size().y <= 0.0f) return false;
  Mat4 toWorld = root->transform().localToWorldMatrix();
  // Goes from the element's space to the canvas plane through the old placement, then to the world
  // and the screen. The placement must therefore stay unchanged until all three corners are done.
  auto project = [&](Vec2 local, Vec2& out) {
    Vec2 plane = pl.ToScreen(local);
    Vec3 screen = cam->WorldToScreenPoint(Vec3(toWorld * Vec4(plane, 0.0f, 1.0f)));
    out = Vec2(screen);
    return screen.z > cam->nearClipPlane;
  };
  Vec2 a, b, c;
  if (!project(r.min, a) || !project({r.max.x, r.min.y}, b) || !project({r.min.x, r.max.y}, c)) return false;
  UiPlacement out;
  out.rect = r;
  // The axes are screen pixels per local unit, and the origin is chosen so that r.min lands on a.
  // If x from -50 to 50 projects to 300..350, the x axis is 0.5 and the origin 325; the right edge
  // then gives 325 + 25 = 350.
  out.axes[0] = (b - a) / r.size().x;
  out.axes[1] = (c - a) / r.size().y;
  out.origin = a - out.axes * r.min;
  out.onScreen = true;
  v.placement = out;
  return true;
}

namespace {

// Baked through FreeType at the sizes the UI uses, so a label is drawn from the nearest size at
// or above its own and never blown up from a smaller one.
constexpr float kFontSizes[] = {16.0f, 20.0f, 26.0f, 34.0f, 48.0f, 64.0f, 96.0f};

// The UI's faces rasterised into one atlas. It needs no ImGui context and no GL, so it can be made
// on another thread while the window and its GL context open.
struct FontSet {
  // Owns every ImFont in the lists below and the memory behind pixels, so none of them may be used
  // after the atlas is cleared or freed.
  std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
  std::vector<ImFont*> regular, bold;
  bool found = true;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
};

// Works only on its own set, with no shared state. The sizes are added in rising order, which
// Impl::Nearest relies on.
std::unique_ptr<FontSet> BuildFontSet() {
  auto set = std::make_unique<FontSet>();
  ImFontAtlas& atlas = *set->atlas;
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  atlas.FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
  // The atlas is as tall as its glyphs need, not the next power of two (the faces fill a little
  // over half of 2048 x 2048): the texture is a plain 2D one, and the driver keeps every texel.
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  ImFontConfig config;
  for (float size : kFontSizes) {
    ImFont* regular = atlas.AddFontFromFileTTF(kRegularFont, size, &config);
    ImFont* bold = atlas.AddFontFromFileTTF(kBoldFont, size, &config);
    // Only a missing regular face counts as not found; without bold faces FontFor falls back to
    // the regular ones.
    if (!regular) set->found = false;
    if (regular) set->regular.push_back(regular);
    if (bold) set->bold.push_back(bold);
  }
  // One missing regular size discards the whole set. Clear frees the fonts added so far, so both
  // lists have to be replaced, and the regular list ends up with exactly one entry.
  if (!set->found) {
    atlas.Clear();
    set->regular = {atlas.AddFontDefault()};
    set->bold.clear();
  }
  // The atlas of fourteen faces is about 2048 x 1120: as one coverage byte a texel (white, the
  // byte as alpha) it takes a quarter of what RGBA takes, and once it is on the GPU neither the
  // pixels nor the font files are needed on the CPU again.
  atlas.GetTexDataAsAlpha8(&set->pixels, &set->width, &set->height);
  return set;
}

// Guards the future below, which is valid from the start of a background build until Init collects
// its result.
std::mutex g_fontsMutex;
std::future<std::unique_ptr<FontSet>> g_fontsBeingBuilt;

}  // namespace

struct UiPainter::Impl {
  ImGuiContext* context = nullptr;
  std::unique_ptr<FontSet> fonts;  // the context's atlas, shared with it and freed after it
  std::vector<ImFont*> regular, boldSizes;
  ImFont* small = nullptr;

  // Expects rising sizes and takes the first that is at most half a pixel too small: 20.4 px uses
  // the 20 face, 21 px the 26 face. Above the largest size the last face is scaled up; an empty
  // list gives null.
  static ImFont* Nearest(const std::vector<ImFont*>& fonts, float px) {
    for (ImFont* f : fonts)
      if (f->FontSize >= px - 0.5f) return f;
    return fonts.empty() ? nullptr : fonts.back();
  }
  ImFont* Regular(float px) const { return Nearest(regular, px); }
  GLuint fontTexture = 0, vao = 0, vbo = 0, ibo = 0;
  Program program;
  int vertices = 0;

  // Over every canvas: the subtitle of what is being said, and the frame readout when asked for.
  void DrawOverlayLines(ImDrawList* dl, float w, float h) {
    // The overlay is laid out for a height of 720 and scaled from there: at 1080 the scale is 1.5
    // and the subtitle 45 px.
    const float scale = h / 720.0f;
    if (const std::string& line = Subtitles::current(); !line.empty()) {
      float px = std::round(30.0f * scale);
      ImFont* font = Regular(px);
      float wrap = w * 0.7f;
      ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, wrap, line.c_str());
      // The bottom of the text is pinned at 82% of the height, so a subtitle with more lines grows
      // upwards.
      ImVec2 at(std::round((w - size.x) * 0.5f), std::round(h * 0.82f - size.y));
      float pad = 10.0f * scale;
      dl->AddRectFilled(ImVec2(at.x - pad, at.y - pad * 0.6f), ImVec2(at.x + size.x + pad, at.y + size.y + pad * 0.6f),
                        IM_COL32(0, 0, 0, 170), 6.0f * scale);
      dl->AddText(font, px, at, IM_COL32(255, 255, 255, 255), line.c_str(), nullptr, wrap);
    }
    if (FrameReadout::enabled()) {
      // The conditional yields a temporary string, which the const reference keeps alive to the
      // end of the block.
      const std::string& fps = FrameReadout::text().empty() ? std::string("-- ms  -- FPS") : FrameReadout::text();
      float px = std::round(18.0f * scale);
      ImVec2 size = small->CalcTextSizeA(px, FLT_MAX, 0.0f, fps.c_str());
      ImVec2 at(std::round(w - size.x - 12.0f * scale), std::round(h - size.y - 10.0f * scale));
      dl->AddRectFilled(ImVec2(at.x - 6, at.y - 3), ImVec2(at.x + size.x + 6, at.y + size.y + 3),
                        IM_COL32(0, 0, 0, 150), 4.0f);
      dl->AddText(small, px, at, IM_COL32(255, 255, 160, 255), fps.c_str());
    }
  }

  ImFont* FontFor(const Text& t, float px) const {
    if (!t.font.empty() && NameHas(t.font, "Bold", "bold") && !boldSizes.empty()) return Nearest(boldSizes, px);
    return Regular(px);
  }

  // The order of the tests decides the shape: radial fills first, then a linear fill trims the
  // rectangle, then the sprite's name is matched, with ellipse and jump before ring and ring
  // before rounded. A later match is never reached once an earlier one has drawn.
  void DrawImage(ImDrawList* dl, const Image& img, const UiVisit& v, const Flip& flip) {
    ImU32 col = ToImColor(img.RenderColor());
    if (((col >> IM_COL32_A_SHIFT) & 0xFF) == 0) return;
    UiRect r = v.placement.rect;
    bool ellipse = NameHas(img.sprite.name, "Circle", "circle") || NameHas(img.sprite.name, "Knob", "knob");
    // The fill amount counts only for filled images; other types are drawn whole.
    float fill = img.type == ImageType::Filled ? img.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Radial360 && fill < 1.0f) {
      static constexpr float kStart[] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
      float a0 = kStart[std::clamp(img.fillOrigin, 0, 3)];
      // Angles grow counter-clockwise with y up, so a clockwise fill has a negative sweep. A
      // quarter filled clockwise from the top starts at pi/2 and sweeps -pi/2, ending at the
      // right.
      float sweep = fill * 2 * kPi * (img.fillClockwise ? -1.0f : 1.0f);
      Triangles(dl, FillFan(r, a0, sweep, ellipse), r.center(), v.placement, flip, col);
      return;
    }
    // The cut is made in the element's own space, before the placement is applied, so it follows
    // rotation. With a width of 200 and a fill of 0.25, 50 units remain: at the right edge for
    // origin 1, else at the left. Methods other than Horizontal are cut by height.
    if (img.type == ImageType::Filled && fill < 1.0f) {
      if (img.fillMethod == FillMethod::Horizontal) {
        float w = r.size().x * fill;
        if (img.fillOrigin == 1)
          r.min.x = r.max.x - w;
        else
          r.max.x = r.min.x + w;
      } else {
        float h = r.size().y * fill;
        if (img.fillOrigin == 1)
          r.min.y = r.max.y - h;
        else
          r.max.y = r.min.y + h;
      }
    }
    const std::string& name = img.sprite.name;
    bool jump = NameHas(name, "jump", "Jump");
    if (ellipse || jump) {
      Triangles(dl, FillFan(r, 0.0f, 2 * kPi, true), r.center(), v.placement, flip, col);
      if (jump) DrawArrowUp(dl, r, v.placement, flip, col);
      return;
    }
    const UiPlacement& pl = v.placement;
    if (NameHas(name, "Ring", "ring") || NameHas(name, "joystick", "Joystick")) {
      UiRect box = pl.ScreenBounds();
      float radius = std::min(box.size().x, box.size().y) * 0.5f;
      ImVec2 c = flip(box.center());
      // The stroke is centred on its radius, so 0.94 keeps it inside the box: a radius of 50 gives
      // a 5 px line around 47, with its outer edge at 49.5.
      dl->AddCircle(c, radius * 0.94f, col, 48, std::max(2.0f, radius * 0.1f));
      return;
    }
    // The corners run around the outline (bottom left, bottom right, top right, top left), as the
    // quad call needs; another order would make it cross itself.
    ImVec2 a = flip(pl.ToScreen(r.min)), b = flip(pl.ToScreen({r.max.x, r.min.y}));
    ImVec2 c = flip(pl.ToScreen(r.max)), d = flip(pl.ToScreen({r.min.x, r.max.y}));
    // A rounded rectangle can only be drawn upright, so a turned element becomes a plain quad even
    // if its name asks for rounding.
    bool axisAligned = std::abs(pl.axes[0][1]) < 1e-4f && std::abs(pl.axes[1][0]) < 1e-4f;
    if (axisAligned && NameHas(img.sprite.name, "Round", "round")) {
      float rounding = std::min(std::abs(c.x - a.x), std::abs(c.y - a.y)) * 0.25f;
      dl->AddRectFilled(ImVec2(std::min(a.x, c.x), std::min(a.y, c.y)), ImVec2(std::max(a.x, c.x), std::max(a.y, c.y)),
                        col, rounding);
    } else {
      dl->AddQuadFilled(a, b, c, d, col);
    }
  }

  // A white chevron and stem over a round button: the jump button's icon.
  static void DrawArrowUp(ImDrawList* dl, const UiRect& r, const UiPlacement& pl, const Flip& flip, ImU32 col) {
    // Keeps the button's alpha and sets the three colour channels to full, so the icon fades
    // together with its button.
    ImU32 white = (col & IM_COL32_A_MASK) | 0x00FFFFFFu;
    Vec2 c = r.center(), s = r.size();
    // Takes fractions of the button's size from its centre, y up: (0, 0.3) lies 30% of the height
    // above the middle.
    auto at = [&](float x, float y) { return flip(pl.ToScreen(c + Vec2(x * s.x, y * s.y))); };
    dl->AddTriangleFilled(at(0.0f, 0.3f), at(0.24f, 0.0f), at(-0.24f, 0.0f), white);
    dl->AddQuadFilled(at(-0.09f, 0.01f), at(0.09f, 0.01f), at(0.09f, -0.28f), at(-0.09f, -0.28f), white);
  }

  // Breaks the text into lines first and draws afterwards, because middle and bottom alignment
  // need the height of the whole block before the first line can be placed.
  void DrawText(ImDrawList* dl, const Text& t, const UiVisit& v, const Flip& flip) {
    if (t.text.empty()) return;
    ImU32 col = ToImColor(t.RenderColor());
    if (((col >> IM_COL32_A_SHIFT) & 0xFF) == 0) return;
    const UiPlacement& pl = v.placement;
    float scaleX = glm::length(pl.axes[0]), scaleY = glm::length(pl.axes[1]);
    // The vertical scale sets the glyph size: font size 24 at scale 1.5 is 36 px, drawn from the
    // 48 face at a fontScale of 0.75.
    float px = static_cast<float>(t.fontSize) * scaleY;
    if (px < 1.0f) return;
    ImFont* font = FontFor(t, px);
    UiRect box = pl.ScreenBounds();
    // Uses the element's own width times its scale, since the screen bounds of a turned element do
    // not give the length of its lines.
    float wrap = std::max(1.0f, pl.rect.size().x * scaleX);
    float fontScale = px / font->FontSize;

    struct Line {
      const char* begin;
      const char* end;
      float width;
    };
    std::vector<Line> lines;
    const char* s = t.text.c_str();
    const char* textEnd = s + t.text.size();
    // The end itself is included, so text ending in a newline gets an empty last line that counts
    // towards the block's height. Stepping past para then ends the loop.
    while (s <= textEnd) {
      const char* para = s;
      while (para < textEnd && *para != '\n') para++;
      const char* p = s;
      do {
        const char* cut = font->CalcWordWrapPositionA(fontScale, p, para, wrap);
        // Forces a step when the wrap finds no room for anything, or the loop would never end. In
        // an empty paragraph the cut stays at its end and one empty line is stored.
        if (cut == p) cut = p + 1 <= para ? p + 1 : para;
        // Spaces at a break are dropped on both sides so that centred and right-aligned lines are
        // measured by what shows. Spaces at the start of a paragraph stay.
        const char* lineEnd = cut;
        while (lineEnd > p && lineEnd[-1] == ' ') lineEnd--;
        float w = font->CalcTextSizeA(px, FLT_MAX, 0.0f, p, lineEnd).x;
        lines.push_back({p, lineEnd, w});
        p = cut;
        while (p < para && *p == ' ') p++;
      } while (p < para);
      s = para + 1;
    }
    float lineHeight = px * 1.15f;
    float total = lineHeight * static_cast<float>(lines.size());
    // The alignment is an index into a 3 by 3 grid, row by row from the top left: 5 gives column 2
    // and row 1, right-aligned in the middle.
    int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    // Top of the block in draw-list coordinates (y down).
    float top = flip.height - box.max.y;
    float boxH = box.size().y;
    // A block taller than its box gets a negative offset when centred and sticks out equally at
    // both ends: 120 in a box of 100 starts 10 above it.
    float y = row == 0 ? top : row == 1 ? top + (boxH - total) * 0.5f : top + boxH - total;
    for (const Line& line : lines) {
      float x = column == 0   ? box.min.x
                : column == 1 ? box.min.x + (box.size().x - line.width) * 0.5f
                              : box.max.x - line.width;
      // Whole pixel positions keep the glyphs sharp; the extra 15% of line height is split evenly
      // above and below the text.
      dl->AddText(font, px, ImVec2(std::round(x), std::round(y + (lineHeight - px) * 0.5f)), col, line.begin, line.end);
      y += lineHeight;
    }
  }

  // Sets the state it depends on and restores only the scissor test. Blending stays on, culling
  // and depth testing stay off and the vertex array stays bound, so later passes must set their
  // own.
  void DrawData(ImDrawData* data, int w, int h) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target's alpha builds up as coverage: 0.5 drawn over
    // 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    program.Use();
    program.Set("uScreen", Vec2(static_cast<float>(w), static_cast<float>(h)));
    program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The index buffer binding belongs to the vertex array, so this has to follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    vertices = 0;
    for (int n = 0; n < data->CmdListsCount; n++) {
      const ImDrawList* list = data->CmdLists[n];
      vertices += list->VtxBuffer.Size;
      // Giving the buffer new storage for each list lets the driver keep the old data for draws
      // still pending. The attribute setup stays valid because the buffer's name does not change.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                   list->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                   list->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback) continue;
        ImVec4 clip = cmd.ClipRect;
        if (clip.z <= clip.x || clip.w <= clip.y) continue;
        // GL measures the scissor box from the bottom: a clip from y 100 to 300 at height 720
        // starts at 420 and is 200 high.
        glScissor(static_cast<int>(clip.x), static_cast<int>(h - clip.w), static_cast<int>(clip.z - clip.x),
                  static_cast<int>(clip.w - clip.y));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
        // The command's vertex offset is added to each index, which lets 16-bit indices serve a
        // list of more than 65536 vertices. Init announces this support with RendererHasVtxOffset.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                                 sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                 reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                 static_cast<GLint>(cmd.VtxOffset));
      }
    }
    // Left on, the last clip rectangle would also limit later draws and clears.
    glDisable(GL_SCISSOR_TEST);
  }
};

UiPainter::UiPainter() : impl_(std::make_unique<Impl>()) {}

// Needs the GL context still current. The handles are zero until Init creates them, so a painter
// whose Init failed or never ran is destroyed the same way.
UiPainter::~UiPainter() {
  Impl& m = *impl_;
  if (m.fontTexture) glDeleteTextures(1, &m.fontTexture);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.ibo) glDeleteBuffers(1, &m.ibo);
  if (m.context) ImGui::DestroyContext(m.context);
  m.fonts.reset();
}

// Does nothing while a build is running or its result is waiting; once Init has collected it,
// another call starts a new one. A result nobody collects is still waited for at exit, as a future
// from std::async blocks in its destructor.
void UiPainter::PrepareFontsInBackground() {
  std::lock_guard lock(g_fontsMutex);
  if (!g_fontsBeingBuilt.valid()) g_fontsBeingBuilt = std::async(std::launch::async, BuildFontSet);
}

// The program is built first: if that fails, a background font build stays available and the
// context stays null, which makes Paint return at once.
bool UiPainter::Init() {
  Impl& m = *impl_;
  if (!m.program.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) return false;
  {
    std::lock_guard lock(g_fontsMutex);
    // Waits for the build if it is still running, and leaves the future invalid, so a later Init
    // without a new background build makes its own set.
    if (g_fontsBeingBuilt.valid()) m.fonts = g_fontsBeingBuilt.get();
  }
  if (!m.fonts) m.fonts = BuildFontSet();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  // A context given an atlas shares it instead of owning it, which is why the destructor frees the
  // set separately.
  m.context = ImGui::CreateContext(m.fonts->atlas.get());
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  m.regular = m.fonts->regular;
  m.boldSizes = m.fonts->bold;
  m.small = m.fonts->found ? m.Regular(20.0f) : m.regular.front();
  if (!m.fonts->found)
    Log::Error(std::string("no DejaVu font at ") + kRegularFont +
               " (package fonts-dejavu-core); using the built-in one");
  unsigned char* pixels = m.fonts->pixels;
  const int w = m.fonts->width, h = m.fonts->height;
  glGenTextures(1, &m.fontTexture);
  glBindTexture(GL_TEXTURE_2D, m.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The single red channel is read as alpha with white colour, so a texel of 128 samples as white
  // at about half opacity.
  const GLint coverageAsAlpha[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverageAsAlpha);
  // The rows are packed without padding, while GL by default expects each to start on a multiple
  // of four bytes; a width such as 2047 would otherwise come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(m.fontTexture)));
  // Only allowed after the upload above, as it frees the memory that pixels points to.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();

  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  // The vertex array records the layout together with the vertex buffer bound now, so DrawData
  // only has to bind it again.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // The colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
  if (previous) ImGui::SetCurrentContext(previous);
  return true;
}

void UiPainter::Paint(const Engine& engine, int w, int h) {
  Impl& m = *impl_;
  if (!m.context || w <= 0 || h <= 0) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(m.context);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  // ImGui requires a positive time step; a fixed one will do, as only draw lists are used here.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  // This list needs no ImGui window. Everything goes into it in call order, so a later graphic
  // covers an earlier one and the overlay lines come last.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  Flip flip{static_cast<float>(h)};
  WalkUi(engine, [&](const UiVisit& visit) {
    if (!visit.graphic) return;
    // A copy, because ProjectWorldSpace replaces the placement.
    UiVisit v = visit;
    if (!v.placement.onScreen && !ProjectWorldSpace(v)) return;
    // Content of a scroll view shows only inside its viewport.
    bool clipped = false;
    // The search starts at the parent, so a graphic on the scroll view's own object is not clipped
    // by that view.
    if (Transform* parent = v.graphic->transform().parent())
      if (auto* scroll = parent->gameObject().GetComponentInParent<ScrollRect>()) {
        RectTransform* port = scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<RectTransform>();
        // The viewport's own graphic is left unclipped.
        if (port && &port->gameObject() != &v.graphic->gameObject()) {
          UiRect r = port->ScreenRect();
          // The clip rectangle wants its top left corner first, which in y-up coordinates is the
          // smallest x with the largest y. The last argument intersects it with the clip already
          // in force.
          dl->PushClipRect(flip({r.min.x, r.max.y}), flip({r.max.x, r.min.y}), true);
          clipped = true;
        }
      }
    if (auto* img = dynamic_cast<const Image*>(v.graphic))
      m.DrawImage(dl, *img, v, flip);
    else if (auto* text = dynamic_cast<const Text*>(v.graphic))
      m.DrawText(dl, *text, v, flip);
    // Each push needs its pop before the next graphic, or the clip would carry over to it.
    if (clipped) dl->PopClipRect();
  });
  FrameReadout::Record(engine.time().realDelta);
  m.DrawOverlayLines(dl, static_cast<float>(w), static_cast<float>(h));
  ImGui::Render();
  m.DrawData(ImGui::GetDrawData(), w, h);
  ImGui::SetCurrentContext(previous ? previous : m.context);
}

// Counts the vertices uploaded by the last Paint that drew, overlay lines included; zero before
// the first.
int UiPainter::lastVertexCount() const { return impl_->vertices; }

}  // namespace mech::gl

#include "engine/render_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/host.h"
#include "engine/render_shapes.h"

namespace lv {

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

Canvas::Canvas(SDL_Renderer* renderer, FontSet& fonts, PictureSource& pictures)
    : r_(renderer), fonts_(fonts), pictures_(renderer, pictures), texts_(renderer, fonts) {}

void Canvas::set_output(int w, int h) {
  out_w_ = std::max(1, w);
  out_h_ = std::max(1, h);
  scale_ = std::min(static_cast<float>(out_w_) / kCanvasW, static_cast<float>(out_h_) / kCanvasH);
  off_x_ = (out_w_ - kCanvasW * scale_) / 2;
  off_y_ = (out_h_ - kCanvasH * scale_) / 2;
}

void Canvas::to_canvas(float px, float py, float& x, float& y) const {
  x = (px - off_x_) / scale_;
  y = (py - off_y_) / scale_;
}

void Canvas::draw(Control& root, const Control* focused) {
  focused_ = focused;
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  const SDL_FRect area{off_x_, off_y_, kCanvasW * scale_, kCanvasH * scale_};
  fill_rounded_rect(r_, area, 0, {0.08f, 0.08f, 0.1f, 1});
  draw_tree(root, root.pos.x, root.pos.y, root.scale, 1);
  texts_.end_frame();
}

void Canvas::draw_tree(Control& c, float x, float y, Vec3 ws, float alpha) {
  if (c.is_template) return;
  alpha *= std::clamp(c.group.alpha, 0.0f, 1.0f);
  if (alpha <= 0) return;

  // Centre in output pixels; canvas y runs up, output y runs down.
  const float sx = off_x_ + (x + kCanvasW / 2.0f) * scale_;
  const float sy = off_y_ + (kCanvasH / 2.0f - y) * scale_;
  const float w = c.w * std::fabs(ws.x) * scale_, h = c.h * std::fabs(ws.y) * scale_;
  const SDL_FRect box{sx - w / 2, sy - h / 2, w, h};
  const bool flip_x = ws.x < 0, flip_y = ws.y < 0;

  if (w > 0 && h > 0) {
    switch (c.kind) {
      case Kind::Image:
        if (c.picture.empty()) {
          SDL_FRect part = box;
          part.w *= std::clamp(c.fill, 0.0f, 1.0f);
          fill_rounded_rect(r_, part, c.corner * scale_, {c.color.r, c.color.g, c.color.b, c.color.a * alpha});
        } else {
          draw_picture(c.picture, box, c.color, alpha, c.fill, flip_x, flip_y);
        }
        break;
      case Kind::Button:
      case Kind::Container:
        if (c.draw_background) {
          if (c.picture.empty())
            fill_rounded_rect(r_, box, c.corner * scale_, {c.color.r, c.color.g, c.color.b, c.color.a * alpha});
          else
            draw_picture(c.picture, box, c.color, alpha, 1, flip_x, flip_y);
        }
        break;
      case Kind::Text:
      case Kind::Input:
        draw_text(c, box, ws, alpha);
        break;
    }
  }
  for (auto& child : c.children()) {
    const Control& k = *child;
    draw_tree(*child, x + k.pos.x * ws.x, y + k.pos.y * ws.y, {ws.x * k.scale.x, ws.y * k.scale.y, ws.z * k.scale.z},
              alpha);
  }
}

void Canvas::draw_picture(const std::string& name, const SDL_FRect& dst, const Color& tint, float alpha, float fill,
                          bool flip_x, bool flip_y) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0) return;
  SDL_Texture* t = pictures_.get(name, dst.w, dst.h);
  SDL_FRect part = dst;
  part.w *= fill;
  if (!t) {
    draw_placeholder(r_, part, alpha);
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
  const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
  SDL_SetTextureColorMod(t, byte(tint.r), byte(tint.g), byte(tint.b));
  SDL_SetTextureAlphaMod(t, byte(tint.a * alpha));
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, t, &src, &part, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Canvas::draw_text(Control& c, const SDL_FRect& box, Vec3 ws, float alpha) {
  TextStyle st;
  st.text = c.text;
  st.color = c.color;
  if (c.kind == Kind::Input) {
    if (st.text.empty()) {
      st.text = c.placeholder;
      st.color.a *= 0.5f;
    }
    if (focused_ == &c) st.text = c.text + "|";
  }
  if (st.text.empty()) return;
  st.px = std::max(1, static_cast<int>(std::lround(c.font_size * scale_)));
  st.bold = c.bold;
  st.align = c.align;
  st.wrap = c.wrap;
  st.box_w = static_cast<int>(std::lround(c.w * scale_));
  st.box_h = static_cast<int>(std::lround(c.h * scale_));
  st.shrink_to_fit = c.shrink_to_fit;
  st.overflow = c.overflow;
  st.line_spacing = c.line_spacing;
  st.gradient = c.gradient;
  st.outline = c.outline;
  const TextCache::Entry& e = texts_.get(st);
  if (!e.tex) return;

  const float w = e.w * std::fabs(ws.x), h = e.h * std::fabs(ws.y);
  const float x = c.align == Align::Left ? box.x : c.align == Align::Center ? box.x + (box.w - w) / 2 : box.x + box.w - w;
  const float y = c.valign == VAlign::Top ? box.y : c.valign == VAlign::Middle ? box.y + (box.h - h) / 2 : box.y + box.h - h;
  const SDL_FRect dst{x, y, w, h};
  SDL_SetTextureAlphaMod(e.tex, byte(alpha));
  const int flip = (ws.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (ws.y < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, e.tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace lv

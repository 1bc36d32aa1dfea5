#include "engine/render/drawn_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace fh {
namespace {

constexpr float half_turn = 3.14159265f;

struct P {
    float x, y;
};

// Coverage of a pixel by a shape given as a signed distance in pixels (negative inside).
float cover(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

float disc(P p, P c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

float box(P p, P c, float half_w, float half_h) {
    const float dx = std::abs(p.x - c.x) - half_w, dy = std::abs(p.y - c.y) - half_h;
    return std::hypot(std::max(dx, 0.f), std::max(dy, 0.f)) + std::min(std::max(dx, dy), 0.f);
}

float rounded_box(P p, P c, float half_w, float half_h, float r) { return box(p, c, half_w - r, half_h - r) - r; }

// A convex polygon, corners in either turning order: the largest distance beyond an edge
// (exact inside, close enough outside for the edge's soft pixels).
float convex(P p, std::initializer_list<P> corners) {
    const P* v = corners.begin();
    const std::size_t n = corners.size();
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) area += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
    const float turn = area > 0 ? 1.f : -1.f;
    float d = -1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        const P a = v[i], b = v[(i + 1) % n];
        const float ex = b.x - a.x, ey = b.y - a.y, len = std::hypot(ex, ey);
        d = std::max(d, turn * ((p.x - a.x) * ey - (p.y - a.y) * ex) / len);
    }
    return d;
}

float segment(P p, P a, P b, float half_width) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey), 0.f, 1.f);
    return std::hypot(p.x - a.x - t * ex, p.y - a.y - t * ey) - half_width;
}

float ring(P p, P c, float r, float half_width) { return std::abs(disc(p, c, r)) - half_width; }

struct Rgba {
    float r = 1, g = 1, b = 1, a = 0;
};

// White inside the shape, a dark rim of `rim` pixels round it.
Rgba rimmed(float d, float rim) {
    const float outer = cover(d - rim), inner = cover(d);
    if (outer <= 0) return {};
    const float w = inner / outer, dark = 0.08f;
    const float v = dark + (1 - dark) * w;
    return {v, v, v, outer};
}

Rgba white(float d) { return {1, 1, 1, cover(d)}; }

// A five-pointed star round `c`: five convex kites from the centre to each point, over a disc
// that hides the seams between them.
float star(P p, P c, float outer, float inner) {
    float d = disc(p, c, inner * 0.97f);
    for (int k = 0; k < 5; ++k) {
        const float a = -half_turn / 2 + 2 * half_turn * float(k) / 5;
        const float l = a - half_turn / 5, r = a + half_turn / 5;
        d = std::min(d, convex(p, {c, {c.x + inner * std::cos(l), c.y + inner * std::sin(l)},
                                   {c.x + outer * std::cos(a), c.y + outer * std::sin(a)},
                                   {c.x + inner * std::cos(r), c.y + inner * std::sin(r)}}));
    }
    return d;
}

// The charger pointer: a broad arrow pointing along (dx, dy) in a square of side s.
float arrow(P p, float s, float dx, float dy) {
    const float c = s / 2;
    // Into the arrow's own frame: u along the direction, v across it.
    const float u = (p.x - c) * dx + (p.y - c) * dy, v = -(p.x - c) * dy + (p.y - c) * dx;
    const P q{u, v};
    const float head = convex(q, {{s * 0.4f, 0}, {-s * 0.02f, -s * 0.33f}, {-s * 0.02f, s * 0.33f}});
    const float shaft = box(q, {-s * 0.15f, 0}, s * 0.23f, s * 0.12f);
    return std::min(head, shaft);
}

using Painter = std::function<Rgba(P)>;

bool painter_for(std::string_view name, int& w, int& h, Painter& paint) {
    w = h = 128;
    const float c = 64, s = 128;
    if (name == "circle") {
        paint = [c](P p) { return white(disc(p, {c, c}, c - 1)); };
    } else if (name == "ring") {
        paint = [c](P p) { return white(ring(p, {c, c}, c - 6, 4)); };
    } else if (name == "crosshair") {
        // Four bars with a gap at the centre.
        paint = [c](P p) {
            const float dx = std::abs(p.x - c), dy = std::abs(p.y - c), half_width = c * 0.08f;
            const float bar = std::min(std::max(dx - half_width, dy - c), std::max(dy - half_width, dx - c));
            return Rgba{1, 1, 1, std::min(cover(bar), cover(c * 0.25f - std::max(dx, dy)))};
        };
    } else if (name == "scope") {
        w = h = 512;
        const float k = 256;
        // Black outside the glass, which darkens towards its rim as a lens does; inside, a
        // thin cross thickening into posts towards the edge, with range marks along it: a dot
        // every twentieth of the view's width near the centre.
        paint = [k](P p) {
            const float r = std::hypot(p.x - k, p.y - k);
            const float outside = cover(k - 4 - r);
            const float rim = std::clamp((r - k * 0.8f) / (k * 0.2f - 4), 0.f, 1.f);
            const float vignette = rim * rim * (3 - 2 * rim) * 0.9f;
            const float dx = std::abs(p.x - k), dy = std::abs(p.y - k);
            const float thick = std::max(dx, dy) > k * 0.45f ? 4.f : 1.f;
            const float line = std::max(cover(dx - thick), cover(dy - thick));
            const float step = k * 0.1f;
            float mark = 0;
            for (const auto& [along, across] : {std::pair{dx, dy}, std::pair{dy, dx}}) {
                const float n = std::round(along / step);
                if (n >= 1 && n <= 4) mark = std::max(mark, cover(std::hypot(along - n * step, across) - 3.f));
            }
            return Rgba{0, 0, 0, std::max({outside, vignette, line, mark})};
        };
    } else if (name == "pointer" || name.starts_with("pointer_")) {
        // "pointer" hangs over the creature and points down at it; the others point off the
        // screen's edge towards a creature beyond it.
        float dx = 0, dy = 1;
        if (name == "pointer_left") dx = -1, dy = 0;
        else if (name == "pointer_right") dx = 1, dy = 0;
        else if (name == "pointer_up") dx = 0, dy = -1;
        else if (name != "pointer" && name != "pointer_down") return false;
        paint = [s, dx, dy](P p) { return rimmed(arrow(p, s, dx, dy), 7); };
    } else if (name == "star") {
        paint = [c](P p) { return rimmed(star(p, {c, c + 5}, 54, 22), 5); };
    } else if (name == "panel_dark") {
        // A dark, nearly opaque plate with rounded corners, for the immediate GUI's panels.
        paint = [](P p) { return Rgba{0.05f, 0.07f, 0.06f, 0.93f * cover(rounded_box(p, {64, 64}, 63, 63, 10))}; };
    } else if (name == "tick") {
        paint = [](P p) { return rimmed(std::min(segment(p, {22, 66}, {52, 96}, 10), segment(p, {52, 96}, {106, 32}, 10)), 4); };
    } else if (name == "icon_heart") {
        paint = [](P p) {
            const float d = std::min({disc(p, {42, 48}, 27), disc(p, {86, 48}, 27),
                                      convex(p, {{17, 56}, {111, 56}, {64, 110}})});
            return white(d);
        };
    } else if (name == "icon_target") {
        paint = [c](P p) {
            float d = std::min(ring(p, {c, c}, 40, 7), disc(p, {c, c}, 10));
            for (auto [ax, ay] : std::array<P, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}})
                d = std::min(d, segment(p, {c + ax * 30, c + ay * 30}, {c + ax * 60, c + ay * 60}, 6));
            return white(d);
        };
    } else if (name == "icon_clock") {
        paint = [c](P p) {
            const float d = std::min({ring(p, {c, c}, 48, 8), segment(p, {c, c}, {c, c - 32}, 6),
                                      segment(p, {c, c}, {c + 24, c + 8}, 6)});
            return white(d);
        };
    } else if (name == "icon_coin") {
        paint = [c](P p) {
            const float edge = disc(p, {c, c}, 54), groove = ring(p, {c, c}, 38, 3.5f);
            const float bar = box(p, {c, c}, 7, 22);
            const Rgba face = white(edge);
            const float shade = 1 - 0.35f * std::max(cover(groove), cover(bar));
            return Rgba{shade, shade, shade, face.a};
        };
    } else if (name == "icon_medkit") {
        paint = [c](P p) {
            const float kit = rounded_box(p, {c, c + 6}, 52, 42, 10);
            const float cross = std::min(box(p, {c, c + 6}, 10, 28), box(p, {c, c + 6}, 28, 10));
            const float handle = std::max(rounded_box(p, {c, 22}, 22, 12, 6), -box(p, {c, 24}, 12, 6));
            return white(std::min(std::max(kit, -cross), handle));
        };
    } else if (name == "icon_plane") {
        // Seen from above, nose up.
        paint = [c](P p) {
            const float body = rounded_box(p, {c, c}, 9, 56, 8);
            const float wings = convex(p, {{c - 8, 46}, {c + 8, 46}, {c + 60, 78}, {c + 60, 88}, {c - 60, 88}, {c - 60, 78}});
            const float tail = convex(p, {{c - 6, 98}, {c + 6, 98}, {c + 26, 114}, {c + 26, 120}, {c - 26, 120}, {c - 26, 114}});
            return white(std::min({body, wings, tail}));
        };
    } else if (name == "icon_ammo") {
        // A round standing up: a pointed bullet over its case.
        paint = [c](P p) {
            const float bullet = std::min(disc(p, {c, 42}, 16), box(p, {c, 50}, 16, 8));
            const float case_ = box(p, {c, 88}, 18, 30);
            const float gap = box(p, {c, 58}, 20, 2);
            return white(std::max(std::min(bullet, case_), -gap));
        };
    } else if (name == "cartridge") {
        // A rifle round, upright: copper bullet, brass case with a neck and a rim.
        w = 40;
        h = 112;
        paint = [](P p) {
            const float x = 20;
            const float ogive = std::max(disc(p, {x + 44, 36}, 52), disc(p, {x - 44, 36}, 52));
            const float bullet = std::max(ogive, std::max(p.y - 36, 4 - p.y));
            const float neck = box(p, {x, 40}, 9, 6);
            const float shoulder = convex(p, {{x - 9, 44}, {x + 9, 44}, {x + 15, 54}, {x - 15, 54}});
            const float body = box(p, {x, 78}, 15, 24);
            const float rim = box(p, {x, 105}, 16, 4);
            const float brass = std::min({neck, shoulder, body, rim});
            const float groove = box(p, {x, 99}, 16, 1.5f);
            const float shape = std::min(bullet, brass);
            Rgba out{0.95f, 0.78f, 0.36f, cover(shape)};
            if (bullet < brass) out = {0.78f, 0.42f, 0.22f, cover(shape)};
            // A highlight down the left side and the rim's groove give it a round look.
            const float light = cover(box(p, {x - 8, 70}, 2.5f, 34) + 0.5f) * 0.35f;
            const float dark = cover(groove) * 0.4f;
            out.r = std::clamp(out.r + light - dark, 0.f, 1.f);
            out.g = std::clamp(out.g + light - dark, 0.f, 1.f);
            out.b = std::clamp(out.b + light * 0.8f - dark, 0.f, 1.f);
            return out;
        };
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool draw_sprite(std::string_view name, DrawnSprite& out) {
    Painter paint;
    int w = 0, h = 0;
    if (!painter_for(name, w, h, paint)) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = paint({float(x) + 0.5f, float(y) + 0.5f});
            unsigned char* px = &out.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            px[0] = byte(c.r);
            px[1] = byte(c.g);
            px[2] = byte(c.b);
            px[3] = byte(c.a);
        }
    return true;
}

}  // namespace fh

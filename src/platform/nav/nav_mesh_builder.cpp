// The Recast build of a single-tile navigation mesh from box geometry.
#include "platform/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace velmora {

namespace {

// Beyond these the build would need more memory than a phone should spend on navigation.
constexpr double kMaxCells = 1024.0 * 1024.0;
// Span heights have to fit in RC_SPAN_HEIGHT_BITS bits, and the 64 cells held back keep the
// tallest accepted scene below that limit. With 13 bits this is 8192 - 64 = 8128 cells, about 812
// m at the default cellHeight of 0.1.
constexpr int kMaxHeightCells = (1 << RC_SPAN_HEIGHT_BITS) - 64;

// Catches NaN as well as infinity, which plain range comparisons would let through.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Corner i of a box: bit 0 picks +x, bit 1 +y, bit 2 +z.
std::array<Vec3, 8> boxCorners(const Mat4& m, const Vec3& center, const Vec3& size) {
    // Index 5 is binary 101, so it is the +x, -y, +z corner. The face table and the area test in
    // addBox rely on this numbering.
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + 0.5f * size * Vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        out[i] = Vec3(m * Vec4(local, 1));
    }
    return out;
}

// Keeps the last error Recast reports, for the one warning line of a failed build.
class BuildContext : public rcContext {
public:
    // Logging has to be enabled here, or rcContext does not call doLog and lastError stays empty.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Warnings and progress messages are ignored, and a later error replaces an earlier one.
        // The length is clamped because a negative one would turn into a huge size_t.
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// These deleters let buildNavMesh return early from a failed stage without leaking what the
// earlier stages allocated.
struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

std::string failure(const std::string& step, const BuildContext& ctx) {
    return ctx.lastError.empty() ? step + " failed" : step + " failed (" + ctx.lastError + ")";
}

}  // namespace

// Defined here because the header only forward-declares dtNavMesh. Freeing the mesh also frees its
// tile data, which buildNavMesh hands over with DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// The order of the tests matters: NaN would pass the range comparisons, so finiteness comes first,
// and the cell sizes must be known to be positive before anything is divided by them.
std::string checkNavSettings(const NavBuildSettings& s) {
    const float values[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight};
    for (float v : values)
        if (!std::isfinite(v)) return "every value must be a finite number";
    if (s.cellSize <= 0 || s.cellHeight <= 0) return "cellSize and cellHeight must be above 0";
    if (s.agentRadius < 0 || s.maxClimb < 0) return "agentRadius and maxClimb must not be negative";
    if (s.agentHeight <= 0) return "agentHeight must be above 0";
    if (s.maxSlope < 0 || s.maxSlope >= 90) return "maxSlope must be from 0 up to (not including) 90 degrees";
    // Recast keeps these in 8 bits of cells.
    if (s.agentRadius / s.cellSize >= 250) return "agentRadius is more than 250 cells of cellSize";
    // A ratio below 250 rounds up to at most 250 in buildNavMesh, which still fits in 8 bits.
    if (s.agentHeight / s.cellHeight >= 250 || s.maxClimb / s.cellHeight >= 250)
        return "agentHeight or maxClimb is more than 250 cells of cellHeight";
    return {};
}

bool NavGeometry::addBox(const Mat4& m, const Vec3& center, const Vec3& size) {
    // Zero height is accepted, so a flat plane can be a walkable surface, but zero width or depth
    // is not. The matrix is checked through the placed corners below.
    if (!finite(center) || !finite(size) || size.x <= 0 || size.z <= 0 || size.y < 0) return false;
    const auto c = boxCorners(m, center, size);
    for (const Vec3& p : c)
        if (!finite(p)) return false;
    // Corners 2, 3 and 6 span the top face, so the cross product's length is its area in square
    // metres. It catches a transform that squashes a valid local box flat, before anything has
    // been appended.
    if (glm::length(glm::cross(c[3] - c[2], c[6] - c[2])) < 1e-8f) return false;

    // Taken before the corners are appended, so this box's indices start after those of the boxes
    // added earlier.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vec3& p : c) verts.insert(verts.end(), {p.x, p.y, p.z});
    // Each face as a loop of corners and its outward direction in local space.
    struct Face { int a, b, c, d; Vec3 normal; };
    static const Face faces[] = {
        {0, 2, 6, 4, {-1, 0, 0}}, {1, 5, 7, 3, {1, 0, 0}}, {0, 4, 5, 1, {0, -1, 0}},
        {2, 3, 7, 6, {0, 1, 0}},  {0, 1, 3, 2, {0, 0, -1}}, {4, 6, 7, 5, {0, 0, 1}},
    };
    const glm::mat3 linear(m);
    for (const Face& f : faces) {
        // Mirroring transforms flip the winding; Recast takes a triangle's facing from it.
        const Vec3 outward = linear * f.normal;
        for (auto [i, j, k] : {std::array<int, 3>{f.a, f.b, f.c}, std::array<int, 3>{f.a, f.c, f.d}}) {
            const Vec3 n = glm::cross(c[j] - c[i], c[k] - c[i]);
            // A box of zero height has four collapsed sides, which are skipped here, leaving the
            // two triangles of the top and the two of the bottom.
            if (glm::length(n) < 1e-10f) continue;
            // For an unrotated box the top triangle 2, 3, 7 has a cross product pointing down,
            // against the outward +y, so it is stored as 2, 7, 3.
            if (glm::dot(n, outward) < 0) std::swap(j, k);
            tris.insert(tris.end(), {base + i, base + j, base + k});
        }
    }
    return true;
}

bool NavGeometry::addBlocker(const Mat4& m, const Vec3& center, const Vec3& size) {
    // Unlike addBox, this accepts zero in any dimension, since a tilted thin slab still covers
    // ground. An upright one covers only a line and fails the area test below.
    if (!finite(center) || !finite(size) || size.x < 0 || size.y < 0 || size.z < 0) return false;
    const auto c = boxCorners(m, center, size);
    for (const Vec3& p : c)
        if (!finite(p)) return false;

    // Convex hull of the corners on the ground plane (monotone chain).
    std::vector<Vec3> pts(c.begin(), c.end());
    // The chain needs its points ordered by x, with ties broken by z.
    std::sort(pts.begin(), pts.end(), [](const Vec3& a, const Vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Twice the signed area of the triangle o, a, b in x and z: from (0,0) through (1,0) to (1,1)
    // it is 1, and 0 means the points are in line or coincide.
    auto turn = [](const Vec3& o, const Vec3& a, const Vec3& b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
    std::vector<Vec3> hull(2 * pts.size());
    size_t k = 0;
    // First half of the outline, from the lowest x to the highest. Popping on 0 as well drops
    // duplicates, which an upright box has because its top and bottom corners share x and z.
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Second half, walking back from the last point but one. The `lower` bound keeps it from
    // popping points that belong to the first half.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The walk back ends on the starting point, so the last entry repeats the first and is cut
    // off.
    hull.resize(k > 0 ? k - 1 : 0);
    // The shoelace sum gives twice the footprint's area, signed by direction, hence the abs and
    // the half below.
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec3& a = hull[i];
        const Vec3& b = hull[(i + 1) % hull.size()];
        area += a.x * b.z - b.x * a.z;
    }
    if (hull.size() < 3 || std::abs(area) * 0.5f < 1e-8f) return false;

    NavBlocker b;
    b.footprint = std::move(hull);
    // The range covers all eight corners, so a tilted box blocks up to its highest point across
    // its whole footprint.
    b.minY = c[0].y;
    b.maxY = c[0].y;
    for (const Vec3& p : c) {
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    blockers.push_back(std::move(b));
    return true;
}

// Each stage feeds the next, so their order is fixed. A failed stage returns at once with `error`
// set and `mesh` null; the mesh is stored only at the very end.
NavBuildResult buildNavMesh(const NavGeometry& g, const NavBuildSettings& s) {
    NavBuildResult result;
    if (g.tris.empty()) {
        result.error = "there are no walkable surfaces";
        return result;
    }
    BuildContext ctx;
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and climb rounds down, so the grid does not promise more room
    // than the agent needs. The defaults give 20 cells of height, 4 of climb and 3 of radius (0.5
    // / 0.2 = 2.5). Recast requires a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Long border edges are split at about 12 m, which is 60 cells at the default cellSize.
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas in cells from fixed ground areas (0.25 m2 islands dropped, 16 m2 merged).
    cfg.minRegionArea = std::max(1, static_cast<int>(std::lround(0.25f / (s.cellSize * s.cellSize))));
    // A default cell covers 0.04 m2, so the two limits come to 6 and 400 cells.
    cfg.mergeRegionArea = std::max(1, static_cast<int>(std::lround(16.0f / (s.cellSize * s.cellSize))));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    // Only the walkable boxes set the bounds; a blocker reaching beyond them does not enlarge the
    // grid.
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // head room above the highest surface

    // Checked in double before Recast allocates anything: a huge scene must not exhaust memory.
    const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / s.cellSize);
    const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / s.cellSize);
    // At 0.2 m cells a 200 m square needs 1000 x 1000 cells and passes, while a 250 m square needs
    // 1250 x 1250 and is refused.
    if (cellsX * cellsZ > kMaxCells) {
        result.error = "the walkable area needs " + std::to_string(static_cast<long long>(cellsX)) + " x " +
                       std::to_string(static_cast<long long>(cellsZ)) + " cells (at most " +
                       std::to_string(static_cast<long long>(kMaxCells)) + "); raise cellSize";
        return result;
    }
    if ((cfg.bmax[1] - cfg.bmin[1]) / s.cellHeight > kMaxHeightCells) {
        result.error = "the surfaces span more than " + std::to_string(kMaxHeightCells) + " cells of height; raise cellHeight";
        return result;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // rcCalcGridSize rounds to the nearest cell, so a strip narrower than half a cell would
    // otherwise get a grid of width 0.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);

    // Solid space from the boxes; upward faces within the slope limit are walkable.
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = failure("allocating the height field", ctx);
        return result;
    }
    // Triangles start out unwalkable and the marking only raises those within the slope limit.
    // Steep and downward faces are still rasterised, so they remain solid obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb)) {
        result.error = failure("rasterising the surfaces", ctx);
        return result;
    }
    // This makes low steps such as kerbs walkable again and has to run before the ledge filter,
    // whose result it would otherwise override. The last filter removes spans without enough head
    // room.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        result.error = failure("compacting the height field", ctx);
        return result;
    }
    // The compact field holds what the later stages need, so the solid one is released early to
    // lower peak memory.
    solid.reset();

    // Blockers are carved before erosion, so the hole grows by the agent radius like any edge.
    // A span is blocked when an agent standing on it would overlap the box.
    for (const NavBlocker& b : g.blockers) {
        std::vector<float> poly;
        for (const Vec3& p : b.footprint) poly.insert(poly.end(), {p.x, 0.0f, p.z});
        // With a 2 m agent, a box from y 1 to 3 blocks floors from -1 to 3, including one at 0. A
        // box starting at 2.5 blocks only from 0.5 up, so the agent can walk beneath it.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(b.footprint.size()), b.minY - s.agentHeight, b.maxY,
                             RC_NULL_AREA, *chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        result.error = failure("applying the agent radius", ctx);
        return result;
    }
    // Region building grows outward from the distance field, so that must exist first. The border
    // size is 0 because a single tile has no neighbours to join.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = failure("partitioning the walkable area", ctx);
        return result;
    }
    std::unique_ptr<rcContourSet, ContoursFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        result.error = failure("tracing the walkable outlines", ctx);
        return result;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        result.error = failure("building polygons", ctx);
        return result;
    }
    // An empty polygon mesh is not an error to Recast, so it is caught here to give the user a
    // useful reason.
    if (pmesh->npolys == 0) {
        result.error = "no walkable area is left once the agent's radius and height are applied";
        return result;
    }
    // Heights are sampled from the compact field again, which is why `chf` is kept this long.
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        result.error = failure("building the height detail", ctx);
        return result;
    }
    // Detour's default query filter only passes polygons with a flag set.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? 1 : 0;

    // The parameters only point into `pmesh` and `dmesh`, so both must stay alive until
    // dtCreateNavMeshData has copied them into `data`.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in metres, not in the cell counts held by `cfg`.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    // Polygon vertices are stored as cell coordinates relative to this corner, so the bounds and
    // cell sizes must be those the mesh was built with.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        result.error = "the polygons do not fit one mesh tile (" + std::to_string(pmesh->nverts) + " vertices); raise cellSize";
        return result;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // After a successful init the mesh owns `data` and frees it with the tile.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // init took no ownership
        result.error = "the navigation mesh could not take the polygon data";
        return result;
    }
    result.polygons = pmesh->npolys;
    result.mesh = std::move(mesh);
    return result;
}

}  // namespace velmora

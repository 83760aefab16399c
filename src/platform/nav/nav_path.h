// A path over the navigation mesh: its corner points in world space (metres) and whether it
// reaches the asked destination, stops at the closest reachable point, or could not be made.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace velmora {

enum class NavPathStatus {
    None,      // no path asked for
    Complete,  // ends at the destination (snapped onto the mesh)
    Partial,   // the destination cannot be reached: ends at the closest reachable point
    Invalid,   // no path: no mesh, or the start or destination too far from it
};

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    std::vector<Vec3> corners;  // start first, end last; empty when Invalid
    std::string error;          // why the path is Invalid

    // Sum of the segment lengths (metres).
    float length() const {
        float sum = 0;
        for (size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
        return sum;
    }
};

}  // namespace velmora

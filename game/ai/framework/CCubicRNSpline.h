#pragma once

#include "core/vector3d.h"

// A smooth 3D path through up to MAX_NODE_NUM nodes, built once from a list
// of points and sampled by segment parameter, by a normalised total time or
// by travelled length. Each segment is a cubic Hermite curve whose end
// tangents are unit directions scaled by the segment's straight length;
// long gaps between points can be cut into equal pieces so that the curve
// stays close to the polyline. Lengths are chord lengths, not lengths along
// the curve.
//
// Arguments out of range are programming errors and stop the program.
class CCubicRNSpline
{
public:
    static constexpr int MAX_NODE_NUM = 64;
    static constexpr int MAX_SEGMENT_NUM = MAX_NODE_NUM - 1;

    struct Node
    {
        vuz::core::vector3df position;
        vuz::core::vector3df tangent;
        // Straight distance to the next node.
        float length;
        // Unit vector to the next node.
        vuz::core::vector3df direction;
    };

    CCubicRNSpline();
    virtual ~CCubicRNSpline() {}

    // From numNode points (numNode x 3 floats). A missing start or end
    // tangent follows the first or last chord; either is doubled. A gap
    // longer than maxSegLength (when above 0) is cut into equal pieces.
    void Create(int numNode, const float* points, const vuz::core::vector3df* startTangent,
                const vuz::core::vector3df* endTangent, float maxSegLength);
    // The Hermite coefficients (a, b, c, d) of one segment, per axis.
    static void CreateBy2Node(const vuz::core::vector3df& p0, const vuz::core::vector3df& p1,
                              const vuz::core::vector3df& t0, const vuz::core::vector3df& t1, float* coefX,
                              float* coefY, float* coefZ);
    // a t^3 + b t^2 + c t + d, and its derivative; t may pass 1 by 0.1.
    float GetP(float t, const float* coef) const;
    float GetV(float t, const float* coef) const;
    void GetPos(float t, int segIndex, float& x, float& y, float& z) const;
    // Per unit of the segment parameter.
    void GetVel(float t, int segIndex, float& x, float& y, float& z) const;
    void GetVel(float t, int segIndex, vuz::core::vector3df& v) const;
    // Every segment takes an equal share of the time 0 .. 1 (1 excluded).
    void GetPosByTotalTime(float time, vuz::core::vector3df& pos) const;
    // At travelled length l, within the total length; within a segment the
    // parameter grows linearly with l.
    void GetPosAndVelByLength(float l, float& x, float& y, float& z, float& vx, float& vy, float& vz) const;
    // 0 before Create.
    float GetTotalLength() const { return m_nodeNum > 0 ? m_lengths[m_nodeNum - 1] : 0.0f; }
    int GetNodeNum() const { return m_nodeNum; }
    const Node& GetNode(int index) const { return m_nodes[index]; }
    // Debug drawing: the curve as white lines.
    void Render3d();

    Node m_nodes[MAX_NODE_NUM];
    float m_coefX[MAX_SEGMENT_NUM][4];
    float m_coefY[MAX_SEGMENT_NUM][4];
    float m_coefZ[MAX_SEGMENT_NUM][4];
    // Travelled along the node chain up to node k.
    float m_lengths[MAX_NODE_NUM];
    int m_nodeNum;
    bool m_hasCreated;

private:
    // Node b-1 reaches node b; a gap too long becomes equal pieces. Returns
    // how many nodes the gap added.
    int JoinNode(int b, float maxSegLength);
    void MakeTangents(const vuz::core::vector3df* startTangent, const vuz::core::vector3df* endTangent);
};

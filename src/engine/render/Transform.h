// The placement of a 3D object: a position and an orientation whose rows are
// the object's right, up and forward axes, plus the world matrix built from
// them and a record of the turns and scalings applied so far.
#pragma once

#include "host/dx/DxMath.h"

class CTransform {
public:
    CTransform();

    void Reset();
    void CopyFrom(const CTransform& other);

    void MoveForward(float d);
    void MoveRight(float d);
    void MoveUp(float d);
    // Along the forward direction projected onto the ground, |d| long whatever
    // the pitch; straight along the up row when looking straight up or down.
    void MoveForwardLevel(float d);

    void Pitch(float a);    // about the object's own right axis
    void Yaw(float a);      // about the object's own up axis
    void YawWorld(float a); // about the world's vertical axis
    void Roll(float a);     // about the object's own forward axis
    void Scale(float k);

    // Multiplies the object's world matrix by the parent's for this frame and
    // takes the result apart again into position and orientation. Returns 0.
    int ApplyParent(const D3DXMATRIX& parent);
    // Turns the forward row towards target with the up row as near to up as
    // possible; does nothing when no direction can be found.
    void LookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& up);
    // Rebuilds the world matrix from orientation and position.
    D3DXMATRIX* GetWorldMatrix();
    // The same matrix, built without keeping it.
    D3DXMATRIX WorldMatrix() const;

    D3DXVECTOR3 m_Position;
    D3DXMATRIX m_Orientation;
    D3DXMATRIX m_World;
    float m_AngleX;
    float m_AngleY;
    float m_AngleZ;
    float m_Scale;
};

// Places a transform at a matrix: its first three rows as the orientation,
// its last row as the position; the world matrix made from them.
void SetTransformFromMatrix(CTransform* t, const D3DXMATRIX& m);

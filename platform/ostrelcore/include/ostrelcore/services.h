// The engine stand-in behind support/ostrelengine.h: what it does where the SDK header leaves the
// working to the engine. The settings it names are the test controls of ostrelcore/testing.h
// (defaults there).
//
// - NewOstrelHook: a new reference target (class OSTREL_HOOK_CLASS_ID, saved with no data) whose
//   GetManagement answers the one management object of the process, or nullptr while the
//   settings say hooks have none (hooksHaveManagement 0).
// - Management: thread count, rendering flag, render flag, trace and GI depths, render options,
//   requirement bits, caustics, GI-ray shading and bump shadow offset are the test settings.
//   GetRayServer, GetLumaServer and GetRenderOptions answer nullptr while the settings take that
//   link away (hasRayServer, hasLumaServer, hasRenderOptions 0), so that a caller's path through
//   a missing link can be run.
// - Servers: CreateRayClient and CreateLumaClient record the call and then make a client while
//   the settings' allowance (rayClientsLeft, lumaClientsLeft) is -1 or above 0, counting it
//   down; once it is 0 they answer nullptr. A release records the call and frees only a client
//   of that server, once.
// - Requirement source: GetRequirements(mask) answers the reflection bits when mask has 1 and the
//   refraction bits when it has 2, ORed.
// - Ray clients and lighting clients record every call in order (testing.h reads the record).
//   A trace sends one ray to the test's trace function: reflections along ReflectVector(),
//   refractions along RefractVector(ior), from the context's point; glossy and dispersed variants
//   trace that same single ray. A ray that hits nothing answers the client's environment: the
//   environment map's colour along the ray with environment mode 2 and a map, else the
//   environment colour (SetEnvColor), times the environment map amount for a map. The weight, the
//   absorption colour and the distance arguments are recorded, not applied.
// - ShadowOccluded: the packet's ray hits something between bias and maxDist; the hit is added
//   to the packet's list, which stays until its owner clears it (IntersectionList::Init). The two
//   flags are recorded, not applied. ShadowFilter: the same test, and the filter colour is
//   multiplied by the hit's filter colour; answers 1 when something was met. The trace function
//   sees the packet itself (TestRay::packet): its kind word, context words, face number, weight,
//   bias and distance as the caller wrote them.
// - TraceInkEdge: a ray of kind OSTREL_RAY_INK along V(); a hit writes its id into the query's
//   edge field and answers 1. The record notes every field of the query as it came, in order
//   (width, quality, edge, mask, the four biases, switch).
// - Lighting client: Illuminate sums the context's lights (Lambert diffuse; Phong or, with the
//   Blinn switch, Blinn specular with the record's exponent); GatherSpecular notes the query's
//   kind, model and exponent and answers the test's area specular colour; GetIndirectIllum the
//   test's indirect colour times the weight; the other queries answer the test's values.
// - The standard photon shader records its settings and answers the test's photon answers.
// - The About rollouts show what the descriptor answers: the class name, and the version, build
//   date, host version and notice of a QMBaseClassDesc.
//
// Threads: every per-sample service may be called from several render threads at once on the
// same clients and photon shaders: the traces, shadow and ink queries of a ray client, every query
// of a lighting client with its caustics map, PhotonAbsorbed and PhotonShade, fresnel, the log and
// the shading packet (testing.h's contexts and packets belong to one thread each), and the
// estimators. What they write while shading is the call records, each appended under its own
// lock, the estimators' last limits, under a lock too, and the live counts, which are atomic. The settings and the trace function are only read while shading: a test
// changes them while nothing shades, and its trace function must itself bear being called from
// every thread at once.
#pragma once

#include "support/ostrelengine.h"

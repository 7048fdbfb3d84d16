// Solids of the document's parts and the STL and OBJ files: the default gear's counts and
// sizes, volumes of its tooth forms, closed solids for holes, rings and racks, the plate
// layout, the unit conversion and the export entry's answers.
#include "core/io/part_solid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../solids/mesh_checks.h"
#include "core/geometry/belt_geometry.h"
#include "core/geometry/chain_geometry.h"
#include "core/geometry/flatten.h"
#include "core/geometry/gear_geometry.h"
#include "core/io/export_file.h"
#include "core/model/train_edit.h"
#include "io_fixtures.h"

namespace cw {
namespace {

using testing::closedMeshProblem;
using testing::countOf;
using testing::signedVolume;
using testing::SolvedTrain;
using testing::thinTriangleProblem;

// The default document: the default gear, selected.
SolvedTrain defaultGear(HelixForm form = HelixForm::Spur) {
  Document doc = createDocument();
  doc.selectedId = 1;
  doc.objects.at(1).helix().form = form;
  return SolvedTrain(doc);
}

ExportPart onlyPart(const SolvedTrain& train) {
  const auto parts = exportParts(train.source(), ExportWhich::selected());
  EXPECT_EQ(parts.size(), 1u);
  return parts.at(0);
}

std::uint32_t u32At(const std::string& data, std::size_t at) {
  std::uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(data[at + k]);
  return v;
}

float floatAt(const std::string& data, std::size_t at) {
  const std::uint32_t bits = u32At(data, at);
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

struct Range {
  double lo = 1e300, hi = -1e300;
  void add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }
};

// The x and z ranges of every "v" line of an OBJ text.
std::pair<Range, Range> objRanges(const std::string& obj) {
  Range x, z;
  std::istringstream in(obj);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream v(line.substr(2));
    double a = 0, b = 0, c = 0;
    v >> a >> b >> c;
    x.add(a);
    z.add(c);
  }
  return {x, z};
}

TEST(MeshFiles, TheDefaultGearAtTheDefaultPrecision) {
  const SolvedTrain train = defaultGear();
  const std::vector<ExportPart> parts = exportParts(train.source(), ExportWhich::selected());
  const ExportOptions options = exportOptions(train.doc.settings);
  const std::string stl = stlData(parts, options);
  ASSERT_EQ(stl.size(), 180884u);
  EXPECT_EQ(stl.substr(0, 15), "Cogwright 3 STL");
  EXPECT_EQ(stl.substr(15, 65), std::string(65, '\0'));
  EXPECT_EQ(u32At(stl, 80), 3616u);
  // Every facet: a unit normal that agrees with its corners' turn, and no attribute.
  for (std::size_t i = 0; i < 3616; ++i) {
    const std::size_t at = 84 + 50 * i;
    float c[12];
    for (int k = 0; k < 12; ++k) c[k] = floatAt(stl, at + 4 * k);
    const double ux = c[6] - c[3], uy = c[7] - c[4], uz = c[8] - c[5];
    const double vx = c[9] - c[3], vy = c[10] - c[4], vz = c[11] - c[5];
    const double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    EXPECT_NEAR(c[0] * c[0] + c[1] * c[1] + c[2] * c[2], 1, 1e-5);
    EXPECT_GT(n[0] * c[0] + n[1] * c[1] + n[2] * c[2], 0) << "facet " << i;
    EXPECT_EQ(stl[at + 48], '\0');
    EXPECT_EQ(stl[at + 49], '\0');
  }

  const std::string obj = objText(parts, options);
  EXPECT_EQ(obj.rfind("# Cogwright 3 OBJ (millimetres)\no Spur_Gear_1\n", 0), 0u);
  EXPECT_EQ(countOf(obj, "\nv "), 1808);
  EXPECT_EQ(countOf(obj, "\nvn "), 3616);
  EXPECT_EQ(countOf(obj, "\nf "), 3616);
  EXPECT_EQ(obj.back(), '\n');
  EXPECT_NE(obj.find("\nf 1//1 "), std::string::npos);
  EXPECT_EQ(obj.find("\nf ", obj.find("\nf ") + 1) - obj.find("\nf "),
            obj.find("\n", obj.find("\nf ") + 1) - obj.find("\nf "));
  // On the plate the part spans its own width: a tip on one side faces a tooth space on
  // the other, so 15 teeth give less than the tip diameter of 34.
  const auto [x, z] = objRanges(obj);
  Range outline;
  for (const Point& p : flattenBeziers(parts[0].localLoops[0], 0.005)) outline.add(p.x);
  EXPECT_EQ(x.lo, 0);
  EXPECT_NEAR(x.hi, outline.hi - outline.lo, 1e-5);
  EXPECT_GT(x.hi, 33.7);
  EXPECT_LT(x.hi, 33.9);
  EXPECT_EQ(z.lo, 0);
  EXPECT_EQ(z.hi, 6);
}

TEST(MeshFiles, ImperialFilesAreInInches) {
  SolvedTrain train = defaultGear();
  ExportOptions options = exportOptions(train.doc.settings);
  const auto parts = exportParts(train.source(), ExportWhich::selected());
  const std::string mm = stlData(parts, options);
  const std::string mmObj = objText(parts, options);
  options.unitSystem = UnitSystem::Imperial;
  const std::string in = stlData(parts, options);
  ASSERT_EQ(in.size(), mm.size());
  for (std::size_t i = 0; i < 3616; i += 97) {
    const std::size_t at = 84 + 50 * i;
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(floatAt(in, at + 4 * k), floatAt(mm, at + 4 * k)) << "normals stay";
    for (int k = 3; k < 12; ++k)
      EXPECT_NEAR(floatAt(in, at + 4 * k), floatAt(mm, at + 4 * k) / 25.4, 1e-6);
  }
  const std::string obj = objText(parts, options);
  EXPECT_EQ(obj.rfind("# Cogwright 3 OBJ (inches)\n", 0), 0u);
  EXPECT_NEAR(objRanges(obj).second.hi, 6 / 25.4, 1e-5);
  EXPECT_NEAR(objRanges(obj).first.hi, objRanges(mmObj).first.hi / 25.4, 1e-5);
}

double loopArea(const std::vector<Bezier>& loop) {
  const std::vector<Point> p = flattenBeziers(loop, 0.005);
  double sum = 0;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) sum += cross(p[j], p[i]);
  return std::abs(sum) / 2;
}

// Spur volume about 3,994 mm³. A helical wheel of normal module 2 is cut on its transverse
// module 2/cos β, so at β = 20° its section, and so its volume, is larger than the spur's;
// twisting keeps the volume of that section, and double helical takes off the groove's ring
// (1.5 mm wide, bottom a quarter transverse module under the roots).
TEST(PartSolid, TheDefaultGearsFormsAndTheirVolumes) {
  const std::vector<HelixForm> forms = {HelixForm::Spur, HelixForm::Helical, HelixForm::Herringbone,
                                        HelixForm::Double};
  for (const HelixForm form : forms) {
    SCOPED_TRACE(keyOf(form));
    const SolvedTrain train = defaultGear(form);
    const ExportPart part = onlyPart(train);
    ASSERT_TRUE(part.solid);
    const SolidMesh mesh = partSolid(part, 0.005);
    EXPECT_EQ(closedMeshProblem(mesh), "");
    EXPECT_EQ(mesh.form, form);
    const GearGeometry& g = *train.geo.find(1)->gear;
    const double teeth = loopArea(part.localLoops[0]);
    double expected = (teeth - loopArea(part.localLoops[1])) * 6;
    if (form == HelixForm::Double) {
      EXPECT_DOUBLE_EQ(mesh.gap, 1.5);
      const double rg = g.rf - 0.25 * g.m;
      expected -= 1.5 * (teeth - kPi * rg * rg);
    }
    // Within what flattening and slicing move: the teeth's perimeter (about 250 mm) times
    // 5 µm times the face width.
    EXPECT_NEAR(signedVolume(mesh), expected, 250 * 0.005 * 6);
    if (form == HelixForm::Spur) {
      EXPECT_NEAR(signedVolume(mesh), 3994, 1);
    }
  }
}

// The helix is measured on the transverse reference cylinder (15.963 at β = 20°): a twist
// of 0.0684 rad at the top face, three slices at 5 µm and at 10 µm.
TEST(PartSolid, TheDefaultHelicalGearsTwistAndSlices) {
  const SolvedTrain train = defaultGear(HelixForm::Helical);
  const ExportPart part = onlyPart(train);
  ASSERT_TRUE(part.solid);
  EXPECT_NEAR(part.solid->radius, 15 / std::cos(20 * kPi / 180), 1e-9);
  for (const double tol : {0.005, 0.01}) {
    const SolidMesh mesh = partSolid(part, tol);
    EXPECT_NEAR(mesh.twistAt(3), 0.0684, 5e-5);
    std::set<double> zs;
    for (const Vertex3& v : mesh.positions) zs.insert(v[2]);
    EXPECT_EQ(zs.size(), 4u) << tol;
  }
}

// The document's own holes, rings and racks, in every tooth form.
TEST(PartSolid, HolesRingsAndRacksAreClosedInEveryForm) {
  struct Case {
    std::string name;
    std::function<void(Document&)> make;
  };
  auto gearWith = [](Hole hole, int screws) {
    return [hole, screws](Document& doc) {
      GearRecord& g = doc.objects.at(1).gear();
      g.N = 40;
      g.hole = hole;
      g.screws.count = screws;
      g.screws.r = 26;
    };
  };
  Hole keyway;
  keyway.type = HoleType::Keyway;
  keyway.d = 10;
  Hole nuts;
  nuts.type = HoleType::NutTrap;
  nuts.count = 4;
  nuts.bcd = 24;
  nuts.bore = 8;
  const std::vector<Case> cases = {
      {"gear with a keyway and screw holes", gearWith(keyway, 6)},
      {"gear with nut traps", gearWith(nuts, 0)},
      {"ring gear",
       [](Document& doc) {
         const int id = *addChildObject(doc, 1, ObjectType::Internal);
         setConnection(doc, id, Connection::Mesh);
         doc.selectedId = id;
       }},
      {"rack",
       [](Document& doc) {
         const int id = *addChildObject(doc, 1, ObjectType::Rack);
         setConnection(doc, id, Connection::Mesh);
         doc.selectedId = id;
       }},
  };
  for (const Case& c : cases) {
    for (const HelixForm form :
         {HelixForm::Spur, HelixForm::Helical, HelixForm::Double, HelixForm::Herringbone}) {
      SCOPED_TRACE(c.name + " " + std::string(keyOf(form)));
      Document doc = createDocument();
      doc.selectedId = 1;
      c.make(doc);
      doc.objects.at(*doc.selectedId).helix().form = form;
      const SolvedTrain train(doc);
      const ExportPart part = onlyPart(train);
      ASSERT_TRUE(part.solid);
      const SolidMesh mesh = partSolid(part, 0.01);
      EXPECT_EQ(closedMeshProblem(mesh), "");
      EXPECT_GT(signedVolume(mesh), 0);
      if (form == HelixForm::Double) {
        EXPECT_GT(mesh.gap, 0) << "the groove has its room";
      }
      if (c.name == "gear with a keyway and screw holes") {
        EXPECT_EQ(part.solid->plain.size(), 7u);
      }
    }
  }
}

// The edges of the extruded parts' range: few and many teeth, gears with and without holes,
// rings, racks, planetary members and pulleys, each in every tooth form at the shallowest
// and steepest helix, a double helical groove at its narrowest, thin and thick: closed,
// and no triangle without area.
TEST(PartSolid, ExtrusionsOverTheRangeKeepTheirTrianglesWhole) {
  struct Case {
    std::string name;
    std::function<void(Document&)> make;
  };
  auto child = [](ObjectType type, Connection connection, std::function<void(TrainObject&)> edit) {
    return [=](Document& doc) {
      const int id = *addChildObject(doc, 1, type);
      setConnection(doc, id, connection);
      edit(doc.objects.at(id));
      doc.selectedId = id;
    };
  };
  const std::vector<Case> cases = {
      {"gear of 4 teeth without a hole",
       [](Document& doc) {
         doc.objects.at(1).gear().N = 4;
         doc.objects.at(1).gear().hole = Hole{};
       }},
      {"gear of 400 teeth with screws",
       [](Document& doc) {
         GearRecord& g = doc.objects.at(1).gear();
         g.N = 400;
         g.screws.count = 12;
         g.screws.r = 300;
         g.screws.d = 8;
       }},
      {"ring of 12 teeth",
       child(ObjectType::Internal, Connection::Mesh, [](TrainObject& o) { o.internal().N = 12; })},
      {"ring of 400 teeth",
       child(ObjectType::Internal, Connection::Mesh, [](TrainObject& o) { o.internal().N = 400; })},
      {"rack of one tooth",
       child(ObjectType::Rack, Connection::Mesh, [](TrainObject& o) { o.rack().teeth = 1; })},
      {"planetary set", child(ObjectType::Planetary, Connection::Axle, [](TrainObject&) {})},
      {"pulleys", child(ObjectType::Belt, Connection::Axle, [](TrainObject&) {})},
  };
  struct Form {
    HelixForm form;
    double angle;
    std::optional<double> gap;
  };
  const std::vector<Form> forms = {
      {HelixForm::Spur, degrees(20), {}},        {HelixForm::Helical, degrees(1), {}},
      {HelixForm::Helical, degrees(45), {}},     {HelixForm::Herringbone, degrees(1), {}},
      {HelixForm::Herringbone, degrees(45), {}}, {HelixForm::Double, degrees(45), {}},
      {HelixForm::Double, degrees(45), 0.0},
  };
  for (const Case& c : cases) {
    for (const Form& f : forms) {
      for (const double thickness : {0.1, 40.0}) {
        SCOPED_TRACE(::testing::Message()
                     << c.name << ", " << keyOf(f.form) << " at " << f.angle
                     << (f.gap ? " without gap" : "") << ", " << thickness << " thick");
        Document doc = createDocument();
        doc.selectedId = 1;
        c.make(doc);
        TrainObject& object = doc.objects.at(*doc.selectedId);
        object.helix().form = f.form;
        object.helix().angle = f.angle;
        object.helix().gap = f.gap;
        std::visit(
            [&](auto& record) {
              if constexpr (requires { record.thickness; }) record.thickness = thickness;
            },
            object.params);
        const SolvedTrain train(doc);
        const auto parts = exportParts(train.source(), ExportWhich::selected());
        ASSERT_FALSE(parts.empty());
        for (const ExportPart& part : parts) {
          SCOPED_TRACE(part.name);
          const SolidMesh mesh = partSolid(part, 0.01);
          EXPECT_EQ(closedMeshProblem(mesh), "");
          EXPECT_EQ(thinTriangleProblem(mesh), "");
        }
      }
    }
  }
}

// A chain wheel part is built as a sprocket, a link part as a link, whatever its loops.
TEST(PartSolid, ChainWheelsAndLinksUseTheirOwnBuilders) {
  const ChainSpec& chain = chainForKey("04C");
  const SprocketGeometry g = sprocketGeometry(18, chain.p, chain.d1);
  ExportPart wheel;
  wheel.thickness = 2.883;
  wheel.localLoops = {{g.loop(0).begin(), g.loop(0).end()}};
  SprocketSource s;
  s.outline = wheel.localLoops[0];
  s.body = toothWidth(chain);
  s.rStart = g.rFlank;
  s.hub = SolidHub{8, 8, HubSide::One};
  wheel.sprocket = s;
  const SolidMesh mesh = partSolid(wheel, 0.01);
  EXPECT_EQ(closedMeshProblem(mesh), "");
  EXPECT_NEAR(mesh.z0, -1.4415, 1e-12);
  EXPECT_NEAR(mesh.z1, 6.5585, 1e-12);
  ExportPart link;
  link.link = LinkSource{LinkKind::Inner, chain};
  const SolidMesh plates = partSolid(link, 0.01);
  EXPECT_EQ(closedMeshProblem(plates), "");
  EXPECT_NEAR(plates.z1, 2.31, 1e-12);
}

// A chain wheel set prints its two sprockets, each one solid with its hub; not the chain.
TEST(MeshFiles, AChainSetPrintsItsTwoSprockets) {
  Document doc = createDocument();
  const int chain = *addChildObject(doc, 1, ObjectType::Chain);
  setConnection(doc, chain, Connection::Axle);
  Hub& hub = doc.objects.at(chain).chain().wheels[0].hub;
  hub.side = HubSide::One;
  hub.d = 20;
  hub.w = 8;
  doc.selectedId = chain;
  const SolvedTrain train(doc);
  const auto parts = exportParts(train.source(), ExportWhich::selected());
  ASSERT_EQ(parts.size(), 2u);
  const std::vector<SolidMesh> meshes = plateMeshes(parts, exportOptions(doc.settings));
  const double heights[2] = {8, 2.883};  // the hub's width, the toothed body's
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(parts[i].name);
    ASSERT_TRUE(parts[i].sprocket);
    EXPECT_EQ(closedMeshProblem(meshes[i]), "");
    Range z;
    for (const Vertex3& v : meshes[i].positions) z.add(v[2]);
    EXPECT_EQ(z.lo, 0);
    EXPECT_NEAR(z.hi, heights[i], 1e-9);
  }
  const ExportOutcome obj = exportDocument(train.source(), ExportFormat::Obj, ExportScope::Selected,
                                           exportOptions(doc.settings));
  ASSERT_TRUE(obj.file);
  EXPECT_EQ(countOf(obj.file->bytes(), "\no "), 2);
  EXPECT_NE(obj.file->bytes().find("\no Chain_Wheel_Set_2_sprocket_B\n"), std::string::npos);
}

TEST(MeshFiles, PartsStandInARowWithFiveMillimetreGaps) {
  SolvedTrain train(testing::defaultPair());
  const auto parts = exportParts(train.source(), ExportWhich::all());
  ASSERT_EQ(parts.size(), 2u);
  const std::vector<SolidMesh> meshes = plateMeshes(parts, exportOptions(train.doc.settings));
  double nextX = 0;
  for (const SolidMesh& m : meshes) {
    Range x, z;
    for (const Vertex3& v : m.positions) x.add(v[0]), z.add(v[2]);
    EXPECT_DOUBLE_EQ(x.lo, nextX);
    EXPECT_EQ(z.lo, 0);
    nextX = x.hi + 5;
  }
  // The second part is a copy of the first, moved along x only.
  ASSERT_EQ(meshes[0].positions.size(), meshes[1].positions.size());
  const double dx = meshes[1].positions[0][0] - meshes[0].positions[0][0];
  for (std::size_t i = 0; i < meshes[0].positions.size(); i += 50) {
    EXPECT_NEAR(meshes[1].positions[i][0] - meshes[0].positions[i][0], dx, 1e-9);
    EXPECT_EQ(meshes[1].positions[i][1], meshes[0].positions[i][1]);
  }
}

TEST(MeshFiles, TheExportEntryNamesTheFileAndRefusesWithoutASelection) {
  SolvedTrain train = defaultGear();
  const ExportOptions options = exportOptions(train.doc.settings);
  // Even asked for everything, STL takes the selected object.
  train.doc.selectedId = 1;
  train.thetas = {0.4};
  const ExportOutcome stl =
      exportDocument(train.source(), ExportFormat::Stl, ExportScope::All, options);
  ASSERT_TRUE(stl.file);
  EXPECT_EQ(stl.file->name(), "cw_gear N15 M2 PA20.stl");
  EXPECT_EQ(stl.file->bytes().size(), 180884u) << "at rest, whatever the drive angle";
  const ExportOutcome obj =
      exportDocument(train.source(), ExportFormat::Obj, ExportScope::Selected, options);
  ASSERT_TRUE(obj.file);
  EXPECT_EQ(obj.file->name(), "cw_gear N15 M2 PA20.obj");
  train.doc.selectedId.reset();
  for (const ExportFormat f : {ExportFormat::Stl, ExportFormat::Obj}) {
    const ExportOutcome none = exportDocument(train.source(), f, ExportScope::Selected, options);
    EXPECT_FALSE(none.file);
    ASSERT_TRUE(none.message);
    EXPECT_EQ(none.message->title, "Export");
    EXPECT_EQ(none.message->text, "Select an object first.");
  }
}

// The 5 µm floor bounds any file whatever the curve precision: a 400-tooth ring asked for at
// 0.1 µm is built at 5 µm.
TEST(MeshFiles, TheFinestPrecisionIsFiveMicrometres) {
  ExportOptions options;
  EXPECT_EQ(meshExportTolerance(options), 0.01);
  options.tolerance = 0.0001;
  EXPECT_EQ(meshExportTolerance(options), 0.005);
  options.tolerance = 0.02;
  EXPECT_EQ(meshExportTolerance(options), 0.02);

  Document doc = createDocument();
  const int id = *addChildObject(doc, 1, ObjectType::Internal);
  setConnection(doc, id, Connection::Mesh);
  doc.objects.at(id).internal().N = 400;
  doc.objects.at(id).helix().form = HelixForm::Double;
  doc.settings.curveTolerance = 0.0001;
  doc.selectedId = id;
  const SolvedTrain train(doc);
  const auto parts = exportParts(train.source(), ExportWhich::selected());
  ASSERT_EQ(parts.size(), 1u);
  const std::vector<SolidMesh> meshes = plateMeshes(parts, exportOptions(doc.settings));
  EXPECT_EQ(closedMeshProblem(meshes[0]), "");
  EXPECT_LT(meshes[0].triangles.size(), 2000000u);
}

// The estimate against the solid it stands for: every kind of part, each at a coarse
// precision, the finest a file is built at and a finer one where the count of the deeper
// subdivision levels is extrapolated, within a quarter of the real count either way.
TEST(TriangleEstimate, WithinAQuarterOfTheSolidForEveryKindOfPart) {
  auto selected = [](std::function<void(Document&)> make) {
    Document doc = createDocument();
    doc.selectedId = 1;
    make(doc);
    const SolvedTrain train(doc);
    return exportParts(train.source(), ExportWhich::selected());
  };
  auto gearIn = [&](HelixForm form, int N, double module) {
    return selected([=](Document& doc) {
      GearRecord& g = doc.objects.at(1).gear();
      g.N = N;
      g.module = module;
      g.helix.form = form;
      g.screws.count = 6;
      g.screws.r = 0.3 * N * module;
    });
  };
  auto childOf = [&](ObjectType type, Connection connection, HelixForm form) {
    return selected([=](Document& doc) {
      const int id = *addChildObject(doc, 1, type);
      setConnection(doc, id, connection);
      doc.objects.at(id).helix().form = form;
      if (type == ObjectType::Chain) {
        ChainRecord& chain = doc.objects.at(id).chain();
        chain.chamfer = degrees(45);
        chain.wheels[0].hub = Hub{HubSide::Both, 1000, 10, {}};
        chain.wheels[1].hub = Hub{HubSide::One, 8, 6, {}};
        chain.wheels[1].screws.count = 4;
        chain.wheels[1].screws.r = 6;
      }
      doc.selectedId = id;
    });
  };
  struct Case {
    std::string name;
    std::vector<ExportPart> parts;
  };
  std::vector<Case> cases = {
      {"spur", gearIn(HelixForm::Spur, 15, 2)},
      {"spur of 120 teeth", gearIn(HelixForm::Spur, 120, 1)},
      {"spur of module 100", gearIn(HelixForm::Spur, 8, 100)},
      {"helical", gearIn(HelixForm::Helical, 30, 2)},
      {"double helical", gearIn(HelixForm::Double, 30, 2)},
      {"herringbone", gearIn(HelixForm::Herringbone, 40, 3)},
      {"rack", childOf(ObjectType::Rack, Connection::Mesh, HelixForm::Spur)},
      {"helical rack", childOf(ObjectType::Rack, Connection::Mesh, HelixForm::Helical)},
      {"double helical rack", childOf(ObjectType::Rack, Connection::Mesh, HelixForm::Double)},
      {"ring", childOf(ObjectType::Internal, Connection::Mesh, HelixForm::Spur)},
      {"double helical ring", childOf(ObjectType::Internal, Connection::Mesh, HelixForm::Double)},
      {"planetary set", childOf(ObjectType::Planetary, Connection::Axle, HelixForm::Helical)},
      {"chain wheels", childOf(ObjectType::Chain, Connection::Axle, HelixForm::Spur)},
      {"pulleys", childOf(ObjectType::Belt, Connection::Axle, HelixForm::Spur)},
  };
  Case links{"links", {}};
  for (const LinkKind kind : {LinkKind::Inner, LinkKind::Outer}) {
    links.parts.emplace_back();
    links.parts.back().link = LinkSource{kind, chainForKey("08A")};
  }
  cases.push_back(links);
  Case belts{"belt strips", {}};
  for (const char* key : {"HTD5M", "FLAT"}) {
    const BeltSpec& spec = beltForKey(key);
    BeltStripSource s;
    s.tooth = beltTooth(spec);
    s.a = spec.a;
    s.back = spec.back;
    s.pitch = spec.p > 0 ? spec.p : 19.5;
    s.count = 60;
    s.thickness = 9;
    s.bendRadius = 15;
    belts.parts.emplace_back();
    belts.parts.back().belt = s;
  }
  cases.push_back(belts);
  for (const Case& c : cases) {
    ASSERT_FALSE(c.parts.empty()) << c.name;
    for (const ExportPart& part : c.parts) {
      for (const double tol : {0.05, 0.005, 0.0005}) {
        const double real = static_cast<double>(partSolid(part, tol).triangles.size());
        const double estimate = static_cast<double>(estimateTriangles(part, tol));
        ASSERT_GT(real, 0) << c.name;
        EXPECT_GE(estimate, 0.8 * real) << c.name << ", " << part.name << " at " << tol;
        EXPECT_LE(estimate, 1.25 * real) << c.name << ", " << part.name << " at " << tol;
      }
    }
  }
}

// A 400-tooth herringbone gear of module 100, a metre wide, asks for tens of millions of
// triangles at 0.1 µm; the estimate says so without building it, and the finest precision
// within a budget is one whose real solid keeps to it while a somewhat finer one would not.
TEST(TriangleEstimate, TheFinestPrecisionWithinABudget) {
  Document doc = createDocument();
  doc.selectedId = 1;
  GearRecord& g = doc.objects.at(1).gear();
  g.N = 400;
  g.module = 100;
  g.thickness = 1000;
  g.helix.form = HelixForm::Herringbone;
  const SolvedTrain train(doc);
  const ExportPart part = onlyPart(train);
  EXPECT_GT(estimateTriangles(part, 0.0001), 20000000u);

  const std::size_t budget = 400000;
  const std::optional<double> tol = finestToleranceWithin(part, budget, 0.0001);
  ASSERT_TRUE(tol);
  EXPECT_GT(*tol, 0.0001);
  EXPECT_LE(estimateTriangles(part, *tol), budget);
  EXPECT_GT(estimateTriangles(part, *tol / 1.25), budget);
  EXPECT_LE(partSolid(part, *tol).triangles.size(), budget * 5 / 4);
  // Already within the budget: the tolerance asked for.
  EXPECT_EQ(finestToleranceWithin(part, 1000000000, 0.0001), 0.0001);
  // Fewer triangles than the teeth need at any precision: none.
  EXPECT_FALSE(finestToleranceWithin(part, 1000, 0.0001));
}

}  // namespace
}  // namespace cw

// The rows of chain and belt sets: their properties (chain or belt, teeth or flat-belt
// diameters, swapping the wheels, the wheel distance), each wheel's hole and screw editors,
// and in 3D the tooth chamfer and each chain wheel's hub.
#include <cmath>
#include <numbers>

#include "core/editor/format.h"
#include "core/geometry/belt_geometry.h"
#include "core/geometry/chain_geometry.h"
#include "core/panel/panel.h"

namespace cw {

namespace {

// Builds the panel rows for chain and belt sets and connects them to the document. The row
// callbacks hold an object id and a wheel index rather than a pointer to the object, so they look
// the object up again when they run and check its type before touching its record. Edits go to the
// document under a text key, while real distances, hub room, fitted hubs and fitted holes are read
// back from the store's geometry. That geometry may not exist yet, so the helpers at the top
// return null, work the value out from the chain, or give a neutral value.
constexpr const char* kWheelWords[2] = {"Primary", "Secondary"};

// Null both when the id has no geometry and when its geometry is of another type, so one test
// covers both. The pointer belongs to the stored geometry, which is why callers fetch it again
// instead of keeping it.
const ChainSetGeometry* chainGeometry(const Store& store, int id) {
  const ObjectGeometry* g = store.geo().find(id);
  return g && g->chain ? g->chain.get() : nullptr;
}

const BeltSetGeometry* beltGeometry(const Store& store, int id) {
  const ObjectGeometry* g = store.geo().find(id);
  return g && g->belt ? g->belt.get() : nullptr;
}

// The teeth of a set's wheel; none for other objects.
std::optional<int> wheelTeeth(const TrainObject& o, int wheel) {
  if (o.is(ObjectType::Chain)) return o.chain().wheels[wheel].N;
  if (o.is(ObjectType::Belt)) return o.belt().wheels[wheel].N;
  return std::nullopt;
}

// The wheel's hub room: from the geometry, or worked out from the chain before one exists.
HubLimits hubLimitsOf(const Store& store, int id, int wheel) {
  if (const ChainSetGeometry* g = chainGeometry(store, id)) return g->hubs[wheel].limits;
  const TrainObject* o = store.doc().find(id);
  if (!o || !o->is(ObjectType::Chain)) return {};
  const ChainSpec& chain = chainForKey(o->chain().chain);
  // The first value is the same margin that suggestScrewCircle uses, with p/π as the module. A
  // pitch of 12.7 gives 0.4 · 12.7 / π ≈ 1.62, while a pitch of 6 gives 0.76 and is raised to 0.8.
  return {std::max(0.8, 0.4 * chain.p / std::numbers::pi),
          hubRadiusLimit(chain, o->chain().wheels[wheel].N)};
}

// The toothed body's width, from the geometry if there is one, else from the chain's tooth width.
// It is 0 when the object is gone or isn't a chain set, so the hub width field then has a lower
// bound of 0.
double bodyWidthOf(const Store& store, int id) {
  if (const ChainSetGeometry* g = chainGeometry(store, id)) return g->body;
  const TrainObject* o = store.doc().find(id);
  return o && o->is(ObjectType::Chain) ? toothWidth(chainForKey(o->chain().chain)) : 0;
}

}  // namespace

// Shared by chain wheels and toothed belt wheels, which differ only in the label and the limits
// passed in. `wheel` is 0 or 1 and indexes the set's wheel array directly.
void Panel::addWheelTeethRow(int id, int wheel, const std::string& label, int least, int most) {
  PanelRow& row = addRow(SectionId::Properties, RowKind::Controls, label);
  ValueFieldOptions o;
  o.label = label;
  o.integer = true;
  o.get = [this, id, wheel] {
    const TrainObject* t = store_.doc().find(id);
    const std::optional<int> n = t ? wheelTeeth(*t, wheel) : std::nullopt;
    // NaN stands for "no value" here and in the other number fields, for an object that has gone
    // or has changed to a type without teeth.
    return n ? static_cast<double>(*n) : std::nan("");
  };
  o.set = [this, id, wheel](double v, ValueFlags) {
    // The wheel index is part of the key ("w0N", "w1N"), so edits of the two wheels stay apart.
    editObject(id, "w" + std::to_string(wheel) + "N", [&](TrainObject& t) {
      if (t.is(ObjectType::Chain)) t.chain().wheels[wheel].N = static_cast<int>(v);
      if (t.is(ObjectType::Belt)) t.belt().wheels[wheel].N = static_cast<int>(v);
    });
  };
  o.min = fixedBound(least);
  o.max = fixedBound(most);
  // The drag range ends at 120 although the callers allow up to 200 or 300 teeth: it is set
  // separately from the field's own limits.
  o.drag = DragRange{static_cast<double>(least), 120, false, std::nullopt};
  row.fields.push_back(makeField(std::move(o)));
}

void Panel::addSwapAndDistanceRows(int id, const std::string& tooltip) {
  const SectionId s = SectionId::Properties;
  PanelRow& swap = addRow(s, RowKind::Controls);
  // Swapping exchanges the whole wheel records, so a wheel's hole, screws and, on a chain, its hub
  // move along with its teeth or diameter. The target distance belongs to the set and stays.
  swap.buttons = {{"Swap wheels", "", true, false, true, guard([this, id] {
                     editObject(id, "swap", [](TrainObject& t) {
                       if (t.is(ObjectType::Chain))
                         std::swap(t.chain().wheels[0], t.chain().wheels[1]);
                       if (t.is(ObjectType::Belt))
                         std::swap(t.belt().wheels[0], t.belt().wheels[1]);
                     });
                   })}};
  ValueFieldOptions o;
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    // The field shows and edits the wanted distance. The distance actually reached is a result of
    // the geometry and appears in the suffix, so the two can differ.
    if (t && t->is(ObjectType::Chain)) return t->chain().distanceTarget;
    if (t && t->is(ObjectType::Belt)) return t->belt().distanceTarget;
    return std::nan("");
  };
  o.set = [this, id](double v, ValueFlags) {
    editObject(id, "distanceTarget", [&](TrainObject& t) {
      if (t.is(ObjectType::Chain)) t.chain().distanceTarget = v;
      if (t.is(ObjectType::Belt)) t.belt().distanceTarget = v;
    });
  };
  o.min = fixedBound(1);
  o.decimals = 2;
  o.drag = DragRange{20, 1000, false, std::nullopt};
  o.suffix = [this, id] {
    const ObjectGeometry* g = store_.geo().find(id);
    // The missing geometry has to be tested first, as the later branches read through `g`. Every
    // case without a distance ends as NaN, which the next line turns into an empty suffix.
    const double d = !g         ? std::nan("")
                     : g->chain ? g->chain->d
                     : g->belt  ? g->belt->d
                                : std::nan("");
    return std::isfinite(d) ? formatQuantity(d, Quantity::Length, unitContext(), 2) : std::string();
  };
  o.title = tooltip;
  addLengthRow(s, "Wheel distance (D):", std::move(o));
}

void Panel::addChainRows(int id) {
  const SectionId s = SectionId::Properties;
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Chain:");
    SelectRow select;
    select.label = row.label;
    for (const ChainSpec& c : chainTable())
      select.options.push_back(
          {std::string(c.key), std::string(c.name) + " \u2014 p " + formatNumber(c.p)});
    select.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      // Gives the key of the table entry that chainForKey returns, not the stored text, so the
      // menu names the same entry that the hub limits and body width are worked out from.
      return t && t->is(ObjectType::Chain) ? std::string(chainForKey(t->chain().chain).key)
                                           : std::string();
    };
    select.set = [this, id](const std::string& value) {
      guarded([&] {
        editObject(id, "chain", [&](TrainObject& t) {
          // Just the chain's key changes; teeth, holes and hubs keep their values. The key is also
          // part of SelectionRowsKey, so the panel's structure key changes with it.
          if (t.is(ObjectType::Chain)) t.chain().chain = value;
        });
      });
    };
    row.select = std::move(select);
  }
  addWheelTeethRow(id, 0, "Primary wheel (PN):", 6, 200);
  addWheelTeethRow(id, 1, "Secondary wheel (SN):", 6, 200);
  addSwapAndDistanceRows(id,
                         "Target distance; the value in brackets is the real one, snapped to a "
                         "whole, even number of links");
}

// Needs `id` to name a belt set in the document, since the belt's profile is read at once to
// choose the rows.
void Panel::addBeltRows(int id) {
  const SectionId s = SectionId::Properties;
  const TrainObject& obj = *store_.doc().find(id);
  // Decided once, while the rows are built. Changing between a flat and a toothed belt needs other
  // rows, which is why the belt type is in SelectionRowsKey.
  const bool flat = beltForKey(obj.belt().belt).profile == BeltProfile::Flat;
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Belt:");
    SelectRow select;
    select.label = row.label;
    for (const BeltSpec& b : beltTable())
      select.options.push_back({std::string(b.key), std::string(b.name)});
    select.get = [this, id] {
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Belt) ? std::string(beltForKey(t->belt().belt).key)
                                          : std::string();
    };
    select.set = [this, id](const std::string& value) {
      guarded([&] {
        editObject(id, "belt", [&](TrainObject& t) {
          if (t.is(ObjectType::Belt)) t.belt().belt = value;
        });
      });
    };
    row.select = std::move(select);
  }
  if (flat) {
    // A flat belt has no teeth to count, so its wheels are sized by the diameter `D`. `N` is a
    // separate field that these rows leave alone.
    for (int wheel = 0; wheel < 2; ++wheel) {
      ValueFieldOptions o;
      o.get = [this, id, wheel] {
        const TrainObject* t = store_.doc().find(id);
        return t && t->is(ObjectType::Belt) ? t->belt().wheels[wheel].D : std::nan("");
      };
      o.set = [this, id, wheel](double v, ValueFlags) {
        editObject(id, "w" + std::to_string(wheel) + "D", [&](TrainObject& t) {
          if (t.is(ObjectType::Belt)) t.belt().wheels[wheel].D = v;
        });
      };
      o.min = fixedBound(2);
      o.drag = DragRange{5, 400, false, std::nullopt};
      addLengthRow(s, std::string(kWheelWords[wheel]) + " wheel \u00D8:", std::move(o));
    }
  } else {
    addWheelTeethRow(id, 0, "Primary wheel (PN):", 8, 300);
    addWheelTeethRow(id, 1, "Secondary wheel (SN):", 8, 300);
  }
  addSwapAndDistanceRows(id, flat ? "Target distance; the value in brackets is the real one"
                                  : "Target distance; the value in brackets is the real one, "
                                    "snapped to a whole number of belt teeth");
}

void Panel::addWheelSetHoles(int id) {
  const TrainObject* obj = store_.doc().find(id);
  // Other object types leave without adding rows. `obj` is used just while building; the callbacks
  // below look the object up by id.
  if (!obj || !isWheelSet(obj->type())) return;
  const SectionId s = SectionId::Holes;
  for (int wheel = 0; wheel < 2; ++wheel) {
    const std::string word = kWheelWords[wheel];
    addHoleEditor(s, id, word + " wheel hole",
                  holeSlot([wheel](auto& o) -> decltype(&o.chain().wheels[0].hole) {
                    if (o.is(ObjectType::Chain)) return &o.chain().wheels[wheel].hole;
                    if (o.is(ObjectType::Belt)) return &o.belt().wheels[wheel].hole;
                    return nullptr;
                  }));
    // The holes as fitted by the geometry, not as typed into the record. Null until geometry
    // exists, which both callbacks below allow for.
    auto holes = [this, id, wheel]() -> const HoleSet* {
      if (const ChainSetGeometry* c = chainGeometry(store_, id)) return c->holes[wheel].get();
      if (const BeltSetGeometry* b = beltGeometry(store_, id)) return b->holes[wheel].get();
      return nullptr;
    };
    // The ring runs from the centre hole out to the wheel's root circle, p/π standing for the
    // module (a flat belt counts a pitch of 5).
    auto suggestion = [this, id, wheel, holes] {
      // Without geometry these defaults leave no room: the outer limit is −2.4 and the inner one
      // 0.8, so the suggested hole diameter is 0.
      double module = 2, outer = 0;
      if (const ChainSetGeometry* c = chainGeometry(store_, id)) {
        module = c->chain->p / std::numbers::pi;
        outer = c->wheels[wheel]->rf;
      } else if (const BeltSetGeometry* b = beltGeometry(store_, id)) {
        module = (b->flat ? 5 : b->belt->p) / std::numbers::pi;
        outer = b->wheels[wheel]->rf;
      }
      const HoleSet* h = holes();
      // For example, a chain with p = 12.7 has a module of about 4.04. With a root radius of 40
      // and a centre hole radius of 5, the band runs from 6.62 to 35.15, giving a circle radius of
      // 20.88 and holes of 3 mm.
      return suggestScrewCircle(module, outer, h ? h->centre : 0, std::nullopt);
    };
    auto dropped = [holes] {
      const HoleSet* h = holes();
      return h && h->screwsDropped;
    };
    addScrewEditor(s, id, word + " wheel screw holes",
                   screwSlot(
                       [wheel](auto& o) -> decltype(&o.chain().wheels[0].screws) {
                         if (o.is(ObjectType::Chain)) return &o.chain().wheels[wheel].screws;
                         if (o.is(ObjectType::Belt)) return &o.belt().wheels[wheel].screws;
                         return nullptr;
                       },
                       suggestion, dropped));
    // Belt wheels have no hub, so the rest of the loop body is for chains. Anything added below
    // this line is skipped for belts.
    if (!obj->is(ObjectType::Chain)) continue;
    PanelRow& note = addRow(s, RowKind::Note);
    note.refresh = [this, id, wheel](PanelRow& r) {
      const ChainSetGeometry* c = chainGeometry(store_, id);
      // Uses the hub as fitted by the geometry, so the diameter in the note is the one really
      // built, which may differ from the one in the hub field.
      const std::optional<FittedHub> hub = c ? c->hubs[wheel].hub : std::nullopt;
      r.hidden = !hub;
      r.label = hub ? "The hub reaches \u00D8 " +
                          formatQuantity(2 * hub->r, Quantity::Length, unitContext(), 2) +
                          ": holes inside it are bored through the hub, ones outside it through "
                          "the body alone."
                    : "";
    };
    // Run once by hand so that the label and visibility are right as soon as the row exists,
    // without waiting for a later refresh.
    note.refresh(note);
  }
}

// Needs `id` to name a chain set in the document.
void Panel::addChain3dRows(int id) {
  const SectionId s = SectionId::Properties3d;
  const TrainObject& obj = *store_.doc().find(id);
  const ChainSpec& chain = chainForKey(obj.chain().chain);
  addRow(s, RowKind::Note,
         "Chain sprockets are always spur: a roller chain can't run on helical teeth.");
  // This text is put together once, with the chain's name and width in it. It stays true because
  // another chain changes the structure key.
  addRow(s, RowKind::Note,
         "The toothed body is " +
             formatQuantity(toothWidth(chain), Quantity::Length, unitContext(), 2) +
             " wide: the ISO 606 tooth width for " + std::string(chain.name) +
             ", so it runs between the chain's inner plates. The chain decides that much \u2014 "
             "the chamfer on the teeth and the hubs below are yours.");
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Tooth chamfer:");
    ValueFieldOptions o;
    o.label = row.label;
    o.quantity = Quantity::Angle;
    o.get = [this, id] {
      // An unset chamfer is shown as 10°. Typing a value stores it, even if it is 10°.
      const TrainObject* t = store_.doc().find(id);
      return t && t->is(ObjectType::Chain) ? t->chain().chamfer.value_or(degrees(10))
                                           : std::nan("");
    };
    o.set = [this, id](double v, ValueFlags) {
      editObject(id, "chamfer", [&](TrainObject& t) {
        if (t.is(ObjectType::Chain)) t.chain().chamfer = v;
      });
    };
    o.min = fixedBound(0);
    o.max = fixedBound(degrees(45));
    o.drag = DragRange{0, degrees(45), false, kHalfDegree};
    // Auto clears the stored angle instead of writing 10°, so the record goes back to having no
    // chamfer of its own.
    o.buttons = {{"Auto", "10\u00B0, a workshop chamfer", guard([this, id] {
                    editObject(id, "chamfer", [](TrainObject& t) {
                      if (t.is(ObjectType::Chain)) t.chain().chamfer.reset();
                    });
                  })}};
    o.title =
        "The angle of the chamfer to the face. It is turned onto the outer edge of the wheel, "
        "from where the roller seats end out to the tips, so the chain rolls on and off instead "
        "of catching a square corner. 3D only";
    row.fields.push_back(makeField(std::move(o)));
  }
  for (int wheel = 0; wheel < 2; ++wheel) {
    addRow(s, RowKind::Heading, std::string(kWheelWords[wheel]) + " wheel hub").textClass = "small";
    addHubRows(id, wheel);
  }
}

void Panel::addHubRows(int id, int wheel) {
  const SectionId s = SectionId::Properties3d;
  const std::string key = "hub:" + std::to_string(id) + ":" + std::to_string(wheel) + ":";
  // All hub edits of a wheel pass through here, under keys such as "hub:7:0:d" for object 7's
  // primary wheel. `change` isn't called when the object has gone or isn't a chain set.
  auto editHub = [this, id, wheel, key](const std::string& field,
                                        const std::function<void(Hub&)>& change) {
    store_.edit(key + field, [&](Document& d) {
      TrainObject* t = d.find(id);
      if (t && t->is(ObjectType::Chain)) change(t->chain().wheels[wheel].hub);
    });
  };
  // The pointer leads into the current document, so the getters call this afresh each time and
  // don't store the result.
  auto readHub = [this, id, wheel]() -> const Hub* {
    const TrainObject* t = store_.doc().find(id);
    return t && t->is(ObjectType::Chain) ? &t->chain().wheels[wheel].hub : nullptr;
  };
  {
    PanelRow& row = addRow(s, RowKind::Controls, "Hub:");
    RadioGroup group;
    group.label = row.label;
    group.options = {{"none", "None", "The wheel is the toothed body alone", nullptr},
                     {"one", "One side",
                      "The hub stands out on one face, the other flush with the teeth", nullptr},
                     {"both", "Both sides", "The hub is centred on the body", nullptr}};
    group.get = [readHub] {
      const Hub* h = readHub();
      return h ? std::string(keyOf(h->side)) : std::string();
    };
    group.set = [this, id, wheel, editHub](const std::string& value) {
      guarded([&] {
        const std::optional<HubSide> side = parseKey<HubSide>(value);
        const TrainObject* t = store_.doc().find(id);
        if (!side || !t || !t->is(ObjectType::Chain)) return;
        // The limits, body width and plate width are worked out before the edit starts, from the
        // document and geometry as they stand, and then handed to hubWithSide.
        const HubLimits limits = hubLimitsOf(store_, id, wheel);
        const double body = bodyWidthOf(store_, id);
        const double plates = widthOverPlates(chainForKey(t->chain().chain));
        // Fills in a size just where none is usable yet. With rMin 1.62, rMax 10, body 7.2 and
        // plates 16.7, an empty hub gets a diameter of 7 and a width of 17. Choosing None changes
        // the side alone, so the old sizes return when a side is chosen again.
        editHub("side",
                [&](Hub& h) { h = hubWithSide(h, *side, limits.rMin, limits.rMax, body, plates); });
      });
    };
    row.radio = std::move(group);
  }
  const Hub* hub = readHub();
  // Without a hub there is no size to edit. The rows can appear later because each wheel's hub
  // side is in SelectionRowsKey.
  if (!hub || hub->side == HubSide::None) return;
  // Used for the drag range, which is fixed when the row is built. The field's maximum and suffix
  // ask for the limit again on each call, because it moves with the wheel's teeth and those aren't
  // in the structure key.
  const double rMaxNow = hubLimitsOf(store_, id, wheel).rMax;
  {
    ValueFieldOptions o;
    o.get = [readHub] {
      const Hub* h = readHub();
      return h ? h->d : std::nan("");
    };
    o.set = [editHub](double v, ValueFlags) { editHub("d", [&](Hub& h) { h.d = v; }); };
    o.max = [this, id, wheel] { return 2 * hubLimitsOf(store_, id, wheel).rMax; };
    o.decimals = 2;
    o.drag = DragRange{0, 2 * rMaxNow, false, std::nullopt};
    o.suffix = [this, id, wheel] {
      return "max " + formatQuantity(2 * hubLimitsOf(store_, id, wheel).rMax, Quantity::Length,
                                     unitContext(), 2);
    };
    o.title =
        "The chain plates have to pass over it where they wrap on: ISO 606 puts the limit at "
        "p\u00B7cot(\u03C0/N) \u2212 1 \u2212 h\u2082";
    addLengthRow(s, "Hub \u00D8:", std::move(o));
  }
  {
    ValueFieldOptions o;
    o.get = [this, id, readHub] {
      const Hub* h = readHub();
      // A stored width below the body is shown as the body's width, for instance 5 as 7.2 on a
      // body of 7.2. The record itself isn't changed by this.
      return h ? std::max(bodyWidthOf(store_, id), h->w) : std::nan("");
    };
    o.set = [editHub](double v, ValueFlags) { editHub("w", [&](Hub& h) { h.w = v; }); };
    o.min = [this, id] { return bodyWidthOf(store_, id); };
    o.decimals = 2;
    o.drag = DragRange{0, 60, false, std::nullopt};
    o.title = "The whole width of the wheel at the hub, the toothed body included";
    addLengthRow(s, "Hub width:", std::move(o));
  }
  PanelRow& note = addRow(s, RowKind::Note,
                          "Holes are set in the 2D view: the ones that fit inside the hub are "
                          "bored through it, the rest through the body alone.");
  // Follows the fitted hub in the geometry, not the chosen side, so the note is also hidden while
  // no geometry exists.
  note.refresh = [this, id, wheel](PanelRow& r) {
    const ChainSetGeometry* c = chainGeometry(store_, id);
    r.hidden = !c || !c->hubs[wheel].hub;
  };
  note.refresh(note);
}

void Panel::addBelt3dRows(int id) {
  const SectionId s = SectionId::Properties3d;
  addRow(s, RowKind::Note,
         "Belt pulleys are always spur: a timing belt can't run on helical teeth.");
  ValueFieldOptions o;
  o.get = [this, id] {
    const TrainObject* t = store_.doc().find(id);
    return t && t->is(ObjectType::Belt) ? t->belt().thickness : std::nan("");
  };
  // The thickness is stored once for the set, so this one field covers both pulleys.
  o.set = [this, id](double v, ValueFlags) {
    editObject(id, "thickness", [&](TrainObject& t) {
      if (t.is(ObjectType::Belt)) t.belt().thickness = v;
    });
  };
  o.min = fixedBound(0.1);
  o.drag = DragRange{1, 80, false, std::nullopt};
  o.title = "Thickness of the part along its axis";
  addLengthRow(s, "Face width (all):", std::move(o));
}

}  // namespace cw

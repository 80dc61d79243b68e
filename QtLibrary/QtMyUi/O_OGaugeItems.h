/*
 * Gives each gauge or ruler widget its own item class by instantiating the O_OHostedWidget
 * template with the widget's type. The classes add no members and override nothing, so
 * construction, painting and whatever else the items do come from the template and the hosted
 * widget. A change in behaviour for all of them belongs in the template, and a change to one gauge
 * belongs in its widget. None of the classes carries Q_OBJECT, so they have no meta-object of
 * their own: qobject_cast and className() cannot tell them apart by these names, and signals,
 * slots or properties cannot be declared here without adding it.
 */
#pragma once

// The items that show a gauge or ruler widget in a Qt Quick scene. Two names
// per gauge, built alike; O_OGaugeColor is not one of them (it is a painted
// item of its own), so the colour gauge widget has only its O_OWidget name.
// Hosting one more widget is its include and one line per name.

#include "O_OPaintedItemWidget.h"

#include "GaugeArc.h"
#include "GaugeCar.h"
#include "GaugeCircle.h"
#include "GaugeClock.h"
#include "GaugeCloud.h"
#include "GaugeColor.h"
#include "GaugeCompass.h"
#include "GaugeCompassPan.h"
#include "GaugeDecibel.h"
#include "GaugeDial.h"
#include "GaugeEdit.h"
#include "GaugeLpm.h"
#include "GaugeMini.h"
#include "GaugeNet.h"
#include "GaugePanel.h"
#include "GaugePercent.h"
#include "GaugePlane.h"
#include "GaugeProgress.h"
#include "GaugeRange.h"
#include "GaugeRound.h"
#include "GaugeSimple.h"
#include "GaugeSpeed.h"
#include "GaugeWatch.h"
#include "GaugeWeather.h"
#include "RulerBar.h"

// The using line inherits the template's constructors, so whatever arguments the template accepts
// are accepted here, and a constructor added there appears in these classes without an edit. The
// unqualified name is the injected class name of the base, which already stands for
// O_OHostedWidget<GaugeArc>. So a copied line needs changing in just two places, the class name
// and the template argument.
class O_OGaugeArc : public O_OHostedWidget<GaugeArc> { using O_OHostedWidget::O_OHostedWidget; };
// Shares its base type with O_OGaugeArc, yet the two are siblings: a pointer to one does not
// convert to a pointer to the other. Code that should accept both takes a pointer to
// O_OHostedWidget<GaugeArc>. The same holds for the other pairs below. They are classes and not
// aliases, so overloads and forward declarations can use either name separately.
class O_OWidgetGaugeArc : public O_OHostedWidget<GaugeArc> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeCar : public O_OHostedWidget<GaugeCar> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeCar : public O_OHostedWidget<GaugeCar> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeCircle : public O_OHostedWidget<GaugeCircle> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeCircle : public O_OHostedWidget<GaugeCircle> { using O_OHostedWidget::O_OHostedWidget; };
// A partner named O_OGaugeColor must not be added here: it would be a second class definition
// under a name already taken, and a source file that included both headers would not compile.
class O_OWidgetGaugeColor : public O_OHostedWidget<GaugeColor> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeCompass : public O_OHostedWidget<GaugeCompass> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeCompass : public O_OHostedWidget<GaugeCompass> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeCompassPan : public O_OHostedWidget<GaugeCompassPan> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeCompassPan : public O_OHostedWidget<GaugeCompassPan> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeDecibel : public O_OHostedWidget<GaugeDecibel> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeDecibel : public O_OHostedWidget<GaugeDecibel> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeDial : public O_OHostedWidget<GaugeDial> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeDial : public O_OHostedWidget<GaugeDial> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeEdit : public O_OHostedWidget<GaugeEdit> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeEdit : public O_OHostedWidget<GaugeEdit> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeLpm : public O_OHostedWidget<GaugeLpm> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeLpm : public O_OHostedWidget<GaugeLpm> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeMini : public O_OHostedWidget<GaugeMini> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeMini : public O_OHostedWidget<GaugeMini> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeNet : public O_OHostedWidget<GaugeNet> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeNet : public O_OHostedWidget<GaugeNet> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugePanel : public O_OHostedWidget<GaugePanel> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugePanel : public O_OHostedWidget<GaugePanel> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugePercent : public O_OHostedWidget<GaugePercent> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugePercent : public O_OHostedWidget<GaugePercent> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugePlane : public O_OHostedWidget<GaugePlane> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugePlane : public O_OHostedWidget<GaugePlane> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeProgress : public O_OHostedWidget<GaugeProgress> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeProgress : public O_OHostedWidget<GaugeProgress> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeSimple : public O_OHostedWidget<GaugeSimple> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeSimple : public O_OHostedWidget<GaugeSimple> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeSpeed : public O_OHostedWidget<GaugeSpeed> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeSpeed : public O_OHostedWidget<GaugeSpeed> { using O_OHostedWidget::O_OHostedWidget; };
// From here on the pairs no longer follow the alphabetical order of the includes. The order has no
// effect, since no class here refers to another, but a search by name is surer than a look at the
// expected place before adding a pair.
class O_OGaugeClock : public O_OHostedWidget<GaugeClock> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeClock : public O_OHostedWidget<GaugeClock> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeCloud : public O_OHostedWidget<GaugeCloud> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeCloud : public O_OHostedWidget<GaugeCloud> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeRange : public O_OHostedWidget<GaugeRange> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeRange : public O_OHostedWidget<GaugeRange> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeRound : public O_OHostedWidget<GaugeRound> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeRound : public O_OHostedWidget<GaugeRound> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeWatch : public O_OHostedWidget<GaugeWatch> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeWatch : public O_OHostedWidget<GaugeWatch> { using O_OHostedWidget::O_OHostedWidget; };
class O_OGaugeWeather : public O_OHostedWidget<GaugeWeather> { using O_OHostedWidget::O_OHostedWidget; };
class O_OWidgetGaugeWeather : public O_OHostedWidget<GaugeWeather> { using O_OHostedWidget::O_OHostedWidget; };

// Hosts the bar ruler, not a scale line: the name is the one the screens use.
class O_OWidgetScaleLine : public O_OHostedWidget<RulerBar> { using O_OHostedWidget::O_OHostedWidget; };

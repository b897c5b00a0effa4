/*
 * Builds the serial TNC's command sets and brings the radio link and the GPS port up at start-up.
 * BringUpRadioLink tries the packet engine, then the TNC port through RunTncCommandSet with
 * TncBringUpSet, then the GPS port. It gathers every outcome and port error in one BringUpResult,
 * and no failure stops the later steps; even the end-program case only sets a flag. The engine's
 * address comes from AgwAddressFor and AgwPortFrom. The renewal and the notice texts serve the
 * link's upkeep.
 */
#include "links/radio_bringup.h"

#include <cmath>

#include "geodesy/text.h"
#include "platform/serial_port.h"
#include "settings/interface_kind.h"

namespace zeblon::links {

TncCommandSet TncBringUpSet(int interfaceKind, const std::string& baud) {
  TncCommandSet set;
  // The lambda appends to the set in place, so each flush lands between the steps pushed before
  // and after its call.
  auto flush = [&set] {
    for (int i = 0; i < 10; ++i) set.push_back({TncAction::DiscardInput, "", 0.1f, false});
  };
  switch (InterfaceKindOf(interfaceKind)) {
    case InterfaceKind::Pk232:
      set.push_back({TncAction::Open, baud, 0, false});
      set.push_back({TncAction::Send, "ECHO ON\r", 0.2f, false});
      flush();
      set.push_back({TncAction::Send, "K\r", 0.2f, false});
      break;
    case InterfaceKind::ScsTnc:
      set.push_back({TncAction::Open, baud, 0, false});
      flush();
      break;
    case InterfaceKind::ScsPtc:
      set.push_back({TncAction::Open, baud, 0, false});
      flush();
      set.push_back({TncAction::Send, "K\r", 0.2f, false});
      break;
    // Kinds without a serial TNC get an empty set.
    default: break;
  }
  return set;
}

TncCommandSet TncStartSet(const TncSettings& s) {
  TncCommandSet set = TncStartWindowSet(s);
  // When the start window gives nothing, the bring-up steps are not appended either, so the whole
  // set stays empty.
  if (set.empty()) return set;
  const TncCommandSet bringUp =
      TncBringUpSet(s.interfaceKind, InterfaceKindOf(s.interfaceKind) == InterfaceKind::Pk232 ? s.tncBaud : s.scsBaud);
  set.insert(set.end(), bringUp.begin(), bringUp.end());
  return set;
}

int AgwPortFrom(const std::string& hostp) {
  // Halves round to even: 8000.5 gives 8000 and 8001.5 gives 8002.
  const double v = RoundHalfEven(LeadingNumber(hostp));
  // The negated test also turns a NaN into 0.
  if (!(v >= 1 && v <= 65535)) return 0;
  return static_cast<int>(v);
}

AgwAddress AgwAddressFor(const Settings& s) {
  // With the local kind the host setting is ignored; only the port comes from HOSTP.
  return {InterfaceKindOf(s.InterfaceKind) == InterfaceKind::AgwLocal ? std::string("localhost") : s.AgwHost,
          AgwPortFrom(s.AgwPort)};
}

std::string AgwFailureText(AgwTcpLink::ConnectResult r) {
  switch (r) {
    case AgwTcpLink::ConnectResult::Registered:
    case AgwTcpLink::ConnectResult::RegistrationRefused:  // up: the link tells the refusal itself
    // A pending registration is not a failure, so it gets no text.
    case AgwTcpLink::ConnectResult::Pending: return {};
    case AgwTcpLink::ConnectResult::NotRegistered: return kAgwNotFound;
    case AgwTcpLink::ConnectResult::CallRefused: return kAgwCallTooLong;
    // HostNotFound, and any value the switch does not list, reaches the host-not-found text after
    // the switch.
    case AgwTcpLink::ConnectResult::HostNotFound: break;
  }
  return kAgwHostNotFound;
}

AgwTcpLink::ConnectResult RenewAgwRegistration(const Settings& s, const std::string& txCall, AgwTcpLink& engine,
                                               float pauseSeconds) {
  const AgwAddress a = AgwAddressFor(s);
  // The old link is closed, with its pause, before the new Connect, so the new call is registered
  // on a fresh link.
  engine.Disconnect(pauseSeconds);
  return engine.Connect(a.host, a.port, txCall.empty() ? "MYCALL" : txCall);
}

BringUpResult BringUpRadioLink(const Settings& s, const std::string& txCall, BringUpPorts& ports) {
  BringUpResult r;
  const InterfaceKind kind = InterfaceKindOf(s.InterfaceKind);
  // The same fallback as the renewal, so an empty TX call still registers.
  const std::string call = txCall.empty() ? "MYCALL" : txCall;

  // A null engine port skips the engine: engineTried stays false and engine stays HostNotFound.
  if (UsesPacketEngine(kind) && ports.engine != nullptr) {
    r.engineTried = true;
    const AgwAddress a = AgwAddressFor(s);
    // The engine on this computer is not waited for: its registration completes
    // while the start-up goes on and the map is drawn.
    r.engine = kind == InterfaceKind::AgwRemote ? ports.engine->Connect(a.host, a.port, call)
                                                : ports.engine->ConnectInBackground(a.host, a.port, call);
    // Example: kind 3 with HostNotFound sets endProgram and the host-not-found message. Kind 0
    // with NotRegistered adds nothing, and CallRefused reaches the else branch only for kinds
    // other than 3.
    if (kind == InterfaceKind::AgwRemote && r.engine != AgwTcpLink::ConnectResult::Registered &&
        r.engine != AgwTcpLink::ConnectResult::RegistrationRefused) {
      // Another computer's engine that is not there at the start: the program ends.
      // One that refuses to register the call is there: the link stays up.
      r.endProgram = true;
      r.messageTitle = kAgwTitle;
      r.message = AgwFailureText(r.engine);
    } else if (r.engine == AgwTcpLink::ConnectResult::CallRefused) {
      r.portErrors.push_back(kAgwCallTooLong);
    }
    // The engine on this computer that is not (yet) there: the start goes on
    // without it and the main cycle's upkeep keeps trying.
  }

  if (UsesSerialTnc(kind) && ports.tnc != nullptr) {
    r.tncTried = true;
    TncRunOptions o;
    o.portNumber = kind == InterfaceKind::Pk232 ? s.TncComPort : ToWholeNumber<int>(s.ScsComPort);
    o.kind = kind;
    o.wait = ports.wait;
    o.input = ports.tncInput;
    // The port stays open after the bring-up steps.
    o.closeAtEnd = false;
    const TncRunResult run = RunTncCommandSet(
        TncBringUpSet(s.InterfaceKind, kind == InterfaceKind::Pk232 ? s.TncBaud : s.ScsBaud), *ports.tnc, o);
    r.tncOpened = run.portOpened;
    // Example: COM3 failing gives "CANNOT OPEN COM3 FOR THE <kind name> (<device>): <error>".
    if (!run.portOpened)
      r.portErrors.push_back("CANNOT OPEN COM" + std::to_string(o.portNumber) + " FOR THE " +
                             TncKindName(s.InterfaceKind) + " (" + platform::SerialDeviceForPort(o.portNumber) +
                             "): " + run.error);
  }

  if (ports.gps != nullptr) {
    // The GPS port is closed first even when no source is set, so a start-up without a GPS source
    // leaves it shut.
    ports.gps->Close();
    const double n = LeadingNumber(s.GpsSource);
    // A leading number of 0 or below means no GPS port: it is neither tried nor reported as an
    // error.
    if (n > 0) {
      r.gpsTried = true;
      const int port = ToWholeNumber<int>(n);
      // The baud text gets no parity, 8 data bits and 1 stop bit appended: "4800" opens as
      // "4800,N,8,1".
      r.gpsOpened = ports.gps->Open(port, s.GpsBaud + ",N,8,1");
      if (!r.gpsOpened)
        r.portErrors.push_back("GPS PORT COM" + std::to_string(port) + " (" + platform::SerialDeviceForPort(port) +
                               "): " + ports.gps->LastError());
    }
  }
  return r;
}

std::string EngineNotReachedText(std::string_view host, int port) {
  return "PACKET ENGINE NOT REACHED AT " + std::string(host) + ":" + std::to_string(port) + ", RETRYING";
}

std::string EngineNotReachedTitle() { return "PACKET ENGINE NOT REACHED, RETRYING"; }

std::string EngineAnsweredText(std::string_view host, int port) {
  return "PACKET ENGINE AT " + std::string(host) + ":" + std::to_string(port) + " ANSWERED";
}

}  // namespace zeblon::links

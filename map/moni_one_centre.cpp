/*
 * Links the watched station's store to the map centre. At start-up its log is restored, the centre
 * is adjusted from the newest position, and the store's newest position is set afterwards. Later,
 * a newest position other than 0 can re-centre the map.
 */
#include "map/moni_one_centre.h"

#include "map/start_centre.h"

namespace zeblon::map {

bool RestoreMoniOneTrackAndCentre(reception::ReceptionState& reception, MapDisplay& map,
                                  const std::filesystem::path& data_folder, std::string_view call) {
  reception::StationStore& stations = reception.stations;
  const reception::MoniOneLogFile log = stations.RestoreAtStartUp(data_folder, call);
  // Both pairs are passed by reference, so ApplyMoniOneCentre may change either pair before the
  // map and the store take them.
  double moniNorth = stations.Newest().north, moniEast = stations.Newest().east;
  double north = map.state().CentreNorth, east = map.state().CentreEast;
  ApplyMoniOneCentre(north, east, moniNorth, moniEast);
  map.SetCentre(north, east);
  stations.SetNewestPosition(moniNorth, moniEast);
  // Only a non-empty write error goes to the RAW list; the result is true only when
  // NoteMoniOneLogWrite reports a line.
  return !log.writeError.empty() &&
         reception::NoteMoniOneLogWrite(reception, reception::MoniOneLogPath(data_folder, call), false, log.writeError);
}

void TakeMoniOneNewestOrCentre(reception::StationStore& stations, MapDisplay& map) {
  stations.RenewNewest();
  const reception::MoniOneNewest& n = stations.Newest();
  // A newest north of 0 counts as no position, so the map keeps its centre, and that centre
  // becomes the newest position.
  if (n.north != 0) map.SetCentre(n.north, n.east);
  stations.SetNewestPosition(map.state().CentreNorth, map.state().CentreEast);
}

}  // namespace zeblon::map

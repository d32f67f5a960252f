<?xml version="1.0"?>
<tileset name="c" tilewidth="16" tileheight="8" tilecount="2" columns="0"><tile id="0"><image source="tiles.png" width="16" height="8"/></tile><tile id="3"><image source="tiles.png" width="16" height="8"/></tile></tileset>

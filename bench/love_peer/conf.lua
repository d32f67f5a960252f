-- The LÖVE side of bench/love_ratios.py: a 640 x 480 window, no vsync, only
-- the modules the scenes use.
function love.conf(t)
  t.window.title = "love peer"
  t.window.width = 640
  t.window.height = 480
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
  t.modules.touch = false
end

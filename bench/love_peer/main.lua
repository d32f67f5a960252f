-- The scenes of bench/love_ratios.py as a LÖVE user would write them: one
-- SpriteBatch per tile layer, rebuilt only when the scroll crosses a tile and
-- drawn shifted in between; sprites drawn one by one from one sheet (LÖVE
-- batches them itself). The pictures are made by the same formulas as the
-- engine's side of the benchmark.
--   love bench/love_peer tiles|sprites WARM_UP SECONDS   prints frames a second
--   love bench/love_peer idle SECONDS                     60 frames a second until done
local W, H, T = 640, 480, 16
local COLUMNS, ROWS, LAYERS, SPRITES = W / T + 1, H / T, 4, 200

local function tile_texel(t, x, y)
  local a = 255
  if t >= 64 and math.abs(x - 7.5) + math.abs(y - 7.5) >= 4 + t % 5 then a = 0 end
  return (t * 37 + x * 8) % 256, (t * 91 + y * 8) % 256, (t * 13 + x * y) % 256, a
end

local function sprite_texel(k, f, x, y)
  local dx, dy = (x - 7.5) / 8, (y - 15.5) / 16
  local a = dx * dx + dy * dy < 1 and 255 or 0
  return (k * 50 + f * 40) % 256, (y * 8 + k * 30) % 256, ((x + f * 4) * 16) % 256, a
end

local function tile_at(layer, column, row)
  if layer == 0 then return (column * 7 + row * 3) % 64 end
  return 64 + (column * 5 + row * 11 + layer * 3) % 64
end

-- An image of `count` cells of w x h side by side, with a quad for each.
local function sheet(count, w, h, texel)
  local data = love.image.newImageData(w * count, h)
  for i = 0, count - 1 do
    for y = 0, h - 1 do
      for x = 0, w - 1 do
        local r, g, b, a = texel(i, x, y)
        data:setPixel(i * w + x, y, r / 255, g / 255, b / 255, a / 255)
      end
    end
  end
  local image = love.graphics.newImage(data)
  local quads = {}
  for i = 0, count - 1 do quads[i] = love.graphics.newQuad(i * w, 0, w, h, w * count, h) end
  return image, quads
end

local function scene(with_sprites)
  local tiles, tile_quads = sheet(128, T, T, tile_texel)
  local sprites, sprite_quads = sheet(32, 16, 32, function(i, x, y)
    return sprite_texel(math.floor(i / 4), i % 4, x, y)
  end)
  local batches, built = {}, -1
  for layer = 0, LAYERS - 1 do
    batches[layer] = love.graphics.newSpriteBatch(tiles, COLUMNS * ROWS, "dynamic")
  end
  return function(frame)
    local first, shift = math.floor(frame / T), frame % T
    if first ~= built then
      for layer = 0, LAYERS - 1 do
        local batch = batches[layer]
        batch:clear()
        for row = 0, ROWS - 1 do
          for column = 0, COLUMNS - 1 do
            batch:add(tile_quads[tile_at(layer, first + column, row)], column * T, row * T)
          end
        end
      end
      built = first
    end
    for layer = 0, LAYERS - 1 do love.graphics.draw(batches[layer], -shift, 0) end
    if with_sprites then
      for i = 0, SPRITES - 1 do
        local x = (i * 37 + frame * (1 + i % 3)) % (W + 16) - 16
        local y = (i * 53) % (H - 32)
        local f = (math.floor(frame / 6) + i) % 4
        love.graphics.draw(sprites, sprite_quads[(i % 8) * 4 + f], x, y)
      end
    end
  end
end

local function frame_loop(draw, each)
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.graphics.origin()
    love.graphics.clear(0, 0, 0, 1)
    draw()
    love.graphics.present()
    return each()
  end
end

function love.run()
  local args = love.arg.parseGameArguments(arg)
  local workload = args[1]
  love.graphics.setDefaultFilter("nearest", "nearest")
  local now = love.timer.getTime
  if workload == "idle" then
    local image = sheet(1, 32, 32, function(_, x, y) return tile_texel(70, x % 16, y % 16) end)
    local stop, due = now() + tonumber(args[2]), now()
    return frame_loop(function() love.graphics.draw(image, W / 2, H / 2) end, function()
      if now() >= stop then return 0 end
      due = due + 1 / 60
      if due > now() then love.timer.sleep(due - now()) else due = now() end
    end)
  end
  local draw = scene(workload == "sprites")
  local start = now()
  local from = start + tonumber(args[2])
  local to = from + tonumber(args[3])
  local frame, counted = 0, 0
  return frame_loop(function() draw(frame) end, function()
    frame = frame + 1
    local t = now()
    if t >= to then
      print(string.format("%.2f", counted / tonumber(args[3])))
      io.stdout:flush()
      return 0
    end
    if t >= from then counted = counted + 1 end
  end)
end

#!/usr/bin/env bash
# Draws the sample course's pictures and records its narrator and video files. The results are
# committed; run this only to remake them. Needs ImageMagick, espeak-ng, ffmpeg and the
# DejaVu fonts (./dev setup installs all but ImageMagick).
# usage: make-sample-media.sh [pictures] [media] [captions]   (pictures and media when none is
# named; media writes the captions too, captions writes only them, beside the committed media)
set -euo pipefail
course=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sample-course
mkdir -p "$course/images/thumbs" "$course/narrator" "$course/video" "$course/movies" "$course/sounds"
cd "$course"
parts=" ${*:-pictures media} "
[[ $parts == *" media "* ]] && parts+="captions "

if [[ $parts == *" pictures "* ]]; then

# picture FILE WIDTH HEIGHT TOP BOTTOM LABEL [SIGN]: a gradient card with a label and a sign.
picture() {
    local file=$1 w=$2 h=$3 top=$4 bottom=$5 label=$6 sign=${7:-}
    local size=$((h / 8)) draw=()
    case "$sign" in
        warning) draw=(-fill '#FFD23F' -stroke '#333333' -strokewidth 4
                       -draw "polygon $((w/2)),$((h/6)) $((w/2 - h/4)),$((h*3/5)) $((w/2 + h/4)),$((h*3/5))"
                       -stroke none -fill '#333333' -font DejaVu-Sans-Bold -pointsize $((h/5)) -gravity north
                       -annotate +0+$((h/4)) '!') ;;
        tick) draw=(-fill none -stroke white -strokewidth $((h/20))
                    -draw "polyline $((w/2 - h/6)),$((h*2/5)) $((w/2 - h/24)),$((h/2)) $((w/2 + h/5)),$((h/4))") ;;
        circle) draw=(-fill 'rgba(255,255,255,0.85)' -draw "circle $((w/2)),$((h*2/5)) $((w/2 + h/5)),$((h*2/5))") ;;
    esac
    convert -size "${w}x${h}" "gradient:${top}-${bottom}" "${draw[@]}" \
        -stroke none -fill white -font DejaVu-Sans-Bold -pointsize "$size" -gravity south \
        -annotate +0+$((h / 10)) "$label" -strip -quality 72 "$file"
}

labels=("Welcome" "Why safety matters" "Hazards" "Protective equipment" "Lifting" "Fire safety"
        "Reporting" "Safety signs" "Site rules" "Summary" "Knowledge check" "Extinguishers"
        "Three checks" "First aid" "Spot the hazards")
signs=(circle tick warning circle tick warning circle circle tick tick circle warning tick circle warning)
# thumb FILE TOP BOTTOM SIGN: a menu thumbnail, its sign small at the top; the menu writes the
# topic's label across the middle.
thumb() {
    local file=$1 top=$2 bottom=$3 sign=$4 draw=()
    case "$sign" in
        warning) draw=(-fill '#FFD23F' -stroke '#333333' -strokewidth 2 -draw "polygon 60,5 47,28 73,28"
                       -stroke none -fill '#333333' -font DejaVu-Sans-Bold -pointsize 14 -gravity north
                       -annotate +0+10 '!') ;;
        tick) draw=(-fill none -stroke white -strokewidth 4 -draw "polyline 49,17 57,25 72,8") ;;
        circle) draw=(-fill 'rgba(255,255,255,0.85)' -draw "circle 60,17 71,17") ;;
    esac
    convert -size 120x80 "gradient:${top}-${bottom}" "${draw[@]}" -strip -quality 80 "$file"
}

for i in $(seq 1 15); do
    # One colour per menu category: Basics, then In practice.
    if [ "$i" -le 4 ]; then colours=('#3A6EA5' '#1F4E79'); else colours=('#3C8D7A' '#1F5C4E'); fi
    thumb "images/thumbs/$i.jpg" "${colours[@]}" "${signs[$((i - 1))]}"
    picture "images/$i.jpg" 400 250 '#5B8DC9' '#1F4E79' "${labels[$((i - 1))]}" "${signs[$((i - 1))]}"
done
picture images/welcome.jpg 400 250 '#7FB3E0' '#2E5D8A' "Safety first" tick
picture images/hazards.jpg 400 250 '#F2C14E' '#B5651D' "Everyday hazards" warning
picture images/hazard_floor.jpg 400 250 '#F2C14E' '#B5651D' "Wet floor" warning
picture images/hazard_cables.jpg 400 250 '#F2C14E' '#B5651D' "Trailing cables" warning
picture images/hazard_exit.jpg 400 250 '#E07A5F' '#9B2C2C' "Keep exits clear" warning
picture images/lift_plan.jpg 400 250 '#81B29A' '#3D7A5C' "Plan the lift" circle
picture images/lift_grip.jpg 400 250 '#81B29A' '#3D7A5C' "Good grip" tick
picture images/lift_carry.jpg 400 250 '#81B29A' '#3D7A5C' "Carry close" tick
picture images/summary.jpg 400 250 '#7FB3E0' '#2E5D8A' "Well done" tick
# The quiz's question pictures, sized for its picture area.
picture images/quiz_alarm.jpg 276 190 '#E07A5F' '#9B2C2C' "Fire alarm" warning
picture images/quiz_spill.jpg 276 190 '#F2C14E' '#B5651D' "A spill" warning
picture images/quiz_lift.jpg 276 190 '#81B29A' '#3D7A5C' "Heavy box" circle
# The extinguishers slid in one after another (template 5): each kind with its band's colour.
extinguisher() {
    local file=$1 band=$2 label=$3
    convert -size 400x250 gradient:'#FBE9E5'-'#EBB2A8' \
        -fill none -stroke '#333333' -strokewidth 6 -draw 'path "M 226,40 C 268,46 272,120 238,140"' \
        -fill '#C62828' -stroke '#8E1B1B' -strokewidth 2 -draw 'roundrectangle 170,48 230,200 20,20' \
        -stroke none -fill "$band" -draw 'rectangle 171,104 229,138' \
        -fill '#333333' -draw 'roundrectangle 186,28 214,50 5,5' -draw 'roundrectangle 200,30 232,40 3,3' \
        -fill 'rgba(255,255,255,0.35)' -draw 'roundrectangle 178,58 188,190 5,5' \
        -fill '#3D2E1A' -font DejaVu-Sans-Bold -pointsize 22 -gravity south -annotate +0+12 "$label" \
        -strip -quality 80 "$file"
}
picture images/extinguishers.jpg 400 250 '#E07A5F' '#9B2C2C' "Which extinguisher?" warning
extinguisher images/ext_water.jpg '#E53935' 'Water: paper, wood, cloth'
extinguisher images/ext_foam.jpg '#F2E6C9' 'Foam: burning liquids'
extinguisher images/ext_co2.jpg '#222222' 'CO2: electrical fires'
# The checks before a job, stacked in a cascade (template 6).
picture images/checks.jpg 320 200 '#A593D1' '#5B4A8A' "Before you start" circle
picture images/check_area.jpg 320 200 '#7FB3E0' '#2E5D8A' "Check the area" tick
picture images/check_tools.jpg 320 200 '#81B29A' '#3D7A5C' "Check the tools" tick
picture images/check_you.jpg 320 200 '#F2C14E' '#B5651D' "Check yourself" tick
# The safety signs and the summary's button back to the hazards.
sign() {
    local file=$1 shape=$2 colour=$3 label=$4
    local draw=()
    case "$shape" in
        prohibition) draw=(-fill white -stroke "$colour" -strokewidth 12 -draw 'circle 60,52 60,14'
                           -draw 'line 34,26 86,78') ;;
        mandatory) draw=(-fill "$colour" -stroke none -draw 'circle 60,52 60,12'
                         -fill white -draw 'roundrectangle 38,48 82,62 6,6' -draw 'ellipse 60,48 20,16 180,360') ;;
        safe) draw=(-fill "$colour" -stroke none -draw 'roundrectangle 14,10 106,94 10,10'
                    -fill white -draw 'polygon 44,30 44,74 80,52') ;;
    esac
    convert -size 120x120 xc:white "${draw[@]}" -stroke none -fill '#333333' \
        -font DejaVu-Sans-Bold -pointsize 13 -gravity south -annotate +0+6 "$label" -strip "$file"
}
sign images/sign_prohibition.png prohibition '#C62828' 'No open flames'
sign images/sign_mandatory.png mandatory '#1565C0' 'Wear a helmet'
sign 'images/sign #3 safe.png' safe '#2E7D32' 'Way out'
convert -size 220x56 xc:none -fill '#B5472B' -draw 'roundrectangle 0,0 219,55 28,28' -strip \
    images/review_button.png
for bg in "blue #F4F8FC #C9DBEE" "green #F5FAF6 #CFE6D6" "sand #FCF8F1 #EADCC2"; do
    set -- $bg
    convert -size 1070x650 "gradient:$2-$3" -strip -quality 60 "images/bg_$1.jpg"
done
convert -size 150x150 xc:none -fill '#1F4E79' -draw 'roundrectangle 5,5 145,145 24,24' \
    -fill '#FFD23F' -draw 'polygon 75,25 30,110 120,110' -fill '#1F4E79' \
    -font DejaVu-Sans-Bold -pointsize 48 -gravity center -annotate +0+8 '!' -strip images/logo.png

# card FILE WIDTH HEIGHT TOP BOTTOM [LABEL]: a card shading from TOP to BOTTOM (#RRGGBB) inside a
# white frame, its label across the middle; drawn with ffmpeg.
card() {
    local file=$1 w=$2 h=$3 top=${4#\#} bottom=${5#\#} label=${6:-}
    local r0=$((16#${top:0:2})) g0=$((16#${top:2:2})) b0=$((16#${top:4:2}))
    local r1=$((16#${bottom:0:2})) g1=$((16#${bottom:2:2})) b1=$((16#${bottom:4:2}))
    local filters="geq=r='$r0+($r1-$r0)*Y/H':g='$g0+($g1-$g0)*Y/H':b='$b0+($b1-$b0)*Y/H'"
    filters+=",drawbox=x=$((h / 12)):y=$((h / 12)):w=iw-$((h / 6)):h=ih-$((h / 6)):color=white@0.6:t=3"
    [ -n "$label" ] && filters+=",drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:text='$label':fontcolor=white:fontsize=$((h / 8)):x=(w-text_w)/2:y=(h-text_h)/2"
    ffmpeg -v error -y -f lavfi -i "color=c=black:s=${w}x${h}:d=1,format=rgb24" -vf "$filters" \
        -frames:v 1 -q:v 4 "$file"
}
# The screens of the component templates: the emergency equipment gallery (template 2), the
# tools gallery (template 8), the handbook's pages (template 7) and the safety file (template 3),
# with their menu pictures and thumbnails.
component_pictures() {
    card images/equip_alarm.jpg 400 250 '#E07A5F' '#9B2C2C' "Fire alarm point"
    card images/equip_blanket.jpg 400 250 '#E07A5F' '#9B2C2C' "Fire blanket"
    card images/equip_firstaid.jpg 400 250 '#81B29A' '#3D7A5C' "First-aid box"
    card images/equip_eyewash.jpg 400 250 '#7FB3E0' '#2E5D8A' "Eye wash"
    card images/tool_ladder.jpg 400 250 '#F2C14E' '#B5651D' "Ladder"
    card images/tool_drill.jpg 400 250 '#A593D1' '#5B4A8A' "Power drill"
    card images/tool_lead.jpg 400 250 '#F2C14E' '#B5651D' "Extension lead"
    card images/book_cover.jpg 400 250 '#3A6EA5' '#1F4E79' "Safety handbook"
    card images/book_numbers.jpg 400 250 '#E07A5F' '#9B2C2C' "Emergency\: 112"
    card images/book_end.jpg 400 250 '#81B29A' '#3D7A5C' "Stay safe"
    card images/safety_file.jpg 360 240 '#C9A15B' '#8A6A35' "Safety file"
    local labels=("Emergency equipment" "Tools in good order" "Safety handbook" "After an accident"
                  "Your safety file" "The way out")
    for i in $(seq 16 21); do
        card "images/thumbs/$i.jpg" 120 80 '#3C8D7A' '#1F5C4E'
        card "images/$i.jpg" 400 250 '#5B8DC9' '#1F4E79' "${labels[$((i - 16))]}"
    done
}
component_pictures
# The course kit's pictures.
(cd ../kit && card images/picture1.jpg 400 250 '#5B8DC9' '#1F4E79' "Picture 1" &&
    card images/picture2.jpg 400 250 '#81B29A' '#3D7A5C' "Picture 2" &&
    card images/picture3.jpg 400 250 '#E07A5F' '#9B2C2C' "Picture 3" &&
    for i in $(seq 1 10); do
        card "images/thumbs/$i.jpg" 120 80 '#3A6EA5' '#1F4E79'
        card "images/$i.jpg" 400 250 '#5B8DC9' '#1F4E79' "Screen $i"
    done)

fi

if [[ $parts == *" media "* ]]; then
# The galleries' sounds of a block opening and closing (the kit's, copied into the sample).
for tone in "open 660" "close 440"; do
    set -- $tone
    ffmpeg -v error -y -f lavfi -i "sine=frequency=$2:duration=0.18" \
        -af "volume=0.5,afade=t=in:d=0.02,afade=t=out:st=0.1:d=0.08" -ac 1 -ar 22050 -b:a 48k \
        "../kit/sounds/block_$1.mp3"
    cp "../kit/sounds/block_$1.mp3" sounds/
done
fi

if [[ $parts == *" media "* || $parts == *" captions "* ]]; then
# Only the captions: the speech is made again to time its sentences, and nothing is encoded.
encoding=true
[[ $parts == *" media "* ]] || encoding=false
# Narration: speech from espeak-ng, encoded with ffmpeg. Each narration is made of sentences
# joined with a short pause; the start of each sentence is printed, for the sync bookmarks of
# the course definition (a sync bookmark moves the screen's content movie to the label of the
# same name), and the length, for the stop bookmark.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
encode=(-hide_banner -loglevel error -y)

length() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }

# vtt_time SECONDS: the WebVTT timestamp mm:ss.ttt (or hh:mm:ss.ttt).
vtt_time() {
    awk -v t="$1" 'BEGIN { ms = int(t * 1000 + 0.5); h = int(ms / 3600000); m = int(ms / 60000) % 60;
        s = int(ms / 1000) % 60; if (h) printf "%02d:", h; printf "%02d:%02d.%03d", m, s, ms % 1000 }'
}

# speak NAME SENTENCE...: $work/NAME.wav, and $work/NAME.vtt with one cue a sentence (OFFSET in
# seconds, when set, moves the cues later).
speak() {
    local name=$1 k=0 at=0 offset=${OFFSET:-0}
    local list=$work/$name.txt
    shift
    : > "$list"
    printf 'WEBVTT\n' > "$work/$name.vtt"
    ffmpeg "${encode[@]}" -f lavfi -i anullsrc=r=22050:cl=mono -t 0.35 "$work/pause.wav"
    for sentence in "$@"; do
        espeak-ng -v en-gb -s 150 -p 40 -w "$work/$name.$k.wav" "$sentence"
        ffmpeg "${encode[@]}" -i "$work/$name.$k.wav" -ar 22050 -ac 1 "$work/$name.$k.r.wav"
        printf '  %s: sentence %d at %.2f s\n' "$name" $((k + 1)) "$at"
        echo "file '$work/$name.$k.r.wav'" >> "$list"
        echo "file '$work/pause.wav'" >> "$list"
        local spoken
        spoken=$(length "$work/$name.$k.r.wav")
        printf '\n%s --> %s\n%s\n' "$(vtt_time "$(awk -v a="$at" -v o="$offset" 'BEGIN { print a + o }')")" \
            "$(vtt_time "$(awk -v a="$at" -v b="$spoken" -v o="$offset" 'BEGIN { print a + b + o + 0.3 }')")" \
            "$sentence" >> "$work/$name.vtt"
        at=$(awk -v a="$at" -v b="$spoken" 'BEGIN { print a + b + 0.35 }')
        k=$((k + 1))
    done
    ffmpeg "${encode[@]}" -f concat -safe 0 -i "$list" -c copy "$work/$name.wav"
    printf '  %s: %.2f s long\n' "$name" "$(length "$work/$name.wav")"
}

# voice NAME SENTENCE...: narrator/NAME.mp3 and its captions narrator/NAME.vtt
voice() {
    speak "$@"
    cp "$work/$1.vtt" "narrator/$1.vtt"
    $encoding || return 0
    ffmpeg "${encode[@]}" -i "$work/$1.wav" -c:a libmp3lame -b:a 48k "narrator/$1.mp3"
}

# presenter NAME SENTENCE...: narrator/NAME.mp4, the presenter speaking (the mouth follows the
# voice) beside a board.
presenter() {
    speak "$@"
    cp "$work/$1.vtt" "narrator/$1.vtt"
    $encoding || return 0
    convert -size 192x144 gradient:'#e8f0f9'-'#b9cfe8' \
        -fill '#d6e3f2' -draw 'roundrectangle 120,18 178,70 4,4' \
        -fill '#f4f8fc' -draw 'roundrectangle 124,22 174,66 3,3' \
        -fill '#ffd23f' -stroke '#333333' -strokewidth 1.5 -draw 'polygon 149,28 137,56 161,56' \
        -stroke none -fill '#333333' -font DejaVu-Sans-Bold -pointsize 16 -annotate +145+53 '!' \
        -fill '#1f4e79' -draw 'ellipse 84,160 60,58 180,360' \
        -fill '#ffd23f' -draw 'polygon 84,104 70,144 98,144' \
        -fill '#f0c39a' -draw 'roundrectangle 76,84 92,104 4,4' \
        -fill '#f2c9a0' -draw 'ellipse 84,62 25,29 0,360' \
        -fill '#4a3426' -draw 'ellipse 84,44 27,17 180,360' \
        -draw 'ellipse 60,56 5,13 0,360' -draw 'ellipse 108,56 5,13 0,360' \
        -fill '#2b2b2b' -draw 'circle 75,60 75,62.5' -draw 'circle 93,60 93,62.5' \
        -fill '#ffffff' -draw 'roundrectangle 104,117 186,135 6,6' \
        -fill '#1f4e79' -pointsize 9 -annotate +109+130 'Sam, safety lead' \
        -strip "$work/presenter.png"
    ffmpeg "${encode[@]}" -loop 1 -framerate 25 -i "$work/presenter.png" -i "$work/$1.wav" \
        -filter_complex "[1:a]showwaves=s=22x10:mode=cline:rate=25:colors=0x9b2c2c:scale=sqrt[w];[0:v][w]overlay=73:69:format=auto[v]" \
        -map '[v]' -map 1:a -shortest -c:v libx264 -pix_fmt yuv420p -crf 28 \
        -c:a aac -b:a 48k "narrator/$1.mp4"
}

echo "narration:"
presenter presenter "Hello, I'm Sam, and I look after safety here." \
    "In the next fifteen minutes you will learn to spot common hazards, choose the right protective equipment, and know what to do when something goes wrong."
voice why "Most accidents at work have simple causes that everyone can see and stop." \
    "One in three injuries comes from slips and trips, forty percent from lifting and carrying." \
    "And most could have been prevented."
voice hazards "Look around your own workplace as we go through three everyday hazards."
voice cables "A cable across a walkway is a trip waiting to happen." \
    "Route it along the wall instead," "or, where it has to cross, run it under a cover."
voice ppe "Protective equipment only protects you when you wear it." \
    "Pick each item to see when you need it."
voice lifting "Before you lift, think: do you need to lift it at all?" "If you do, plan the lift."
voice fire "If you hear the alarm, stop work, leave by the nearest exit, and go to the assembly point." \
    "Press play to watch the drill."
voice report "Every incident and near miss is worth reporting." \
    "It is how the next one is prevented."
voice signs "Signs speak in shapes and colours." \
    "A red ring forbids, a blue disc tells you what you must do, and a green square shows the safe way."
voice rules "These are the site rules." "Read all twelve before your first shift."
# The quiz: the first question read out, and the feedback's two voices.
voice quiz_alarm "You hear the fire alarm." "What do you do first?"
voice quiz_right "That's right."
voice quiz_wrong "Not quite: read the feedback to see why."
presenter presenter_end "Well done." \
    "Keep floors and exits clear, wear the equipment the task needs, lift with your legs, know your way out, and report what happens." \
    "Thank you for taking part."

# The voice comes in after three seconds of the alarm; the captions say so.
OFFSET=3 speak drill "Stop work." "Walk calmly to the nearest exit." "Do not use the lifts." \
    "Go to the assembly point, and wait there."
{ printf 'WEBVTT\n\n00:00.000 --> 00:03.000\n[The fire alarm sounds]\n'; tail -n +2 "$work/drill.vtt"; } \
    > video/fire_drill.vtt
$encoding || exit 0
# A screen video of the fire drill: the alarm, then the walk to the exit with its captions.
convert -size 320x240 xc:'#e9e4da' -fill '#d9d2c5' -draw 'rectangle 0,170 320,240' \
    -fill '#bdb3a3' -draw 'line 0,170 320,170' \
    -fill '#8a6f4e' -draw 'rectangle 262,70 304,170' -fill '#a48560' -draw 'rectangle 266,74 300,170' \
    -fill '#3a2a1e' -draw 'circle 294,124 294,127' \
    -fill '#2e7d32' -draw 'roundrectangle 256,40 310,62 3,3' \
    -fill white -font DejaVu-Sans-Bold -pointsize 11 -annotate +262+56 'EXIT' \
    -fill white -draw 'polygon 294,45 304,51 294,57' \
    -fill '#c62828' -draw 'roundrectangle 20,90 36,114 2,2' -fill '#222222' -draw 'rectangle 26,84 30,90' \
    -strip "$work/corridor.png"
convert -size 28x64 xc:none -fill '#f2c9a0' -draw 'circle 14,9 14,1' \
    -fill '#1565c0' -draw 'roundrectangle 6,18 22,44 4,4' -fill '#ffd23f' -draw 'rectangle 6,26 22,30' \
    -fill '#263238' -draw 'rectangle 7,43 12,63' -draw 'rectangle 16,43 21,63' -strip "$work/person.png"
caption() { echo "drawtext=fontfile=$font:fontsize=16:fontcolor=0x1f2937:x=(w-text_w)/2:y=196:text='$1':enable='$2'"; }
ffmpeg "${encode[@]}" -loop 1 -framerate 25 -i "$work/corridor.png" -loop 1 -framerate 25 -i "$work/person.png" \
    -i "$work/drill.wav" -f lavfi -i "sine=frequency=880:sample_rate=22050" \
    -filter_complex "[0:v][1:v]overlay=x='if(lt(t,3),60,if(lt(t,9),60+(t-3)*32,252))':y=108,drawbox=x=0:y=0:w=320:h=14:color=0xc62828:t=fill:enable='lt(t,3)*lt(mod(t,0.5),0.25)',$(caption 'Alarm\: stop work' 'lt(t,3)'),$(caption 'Walk to the nearest exit' 'between(t,3,9)'),$(caption 'Go to the assembly point' 'gte(t,9)')[v];[3:a]atrim=0:3,volume='0.35*lt(mod(t,0.5),0.25)':eval=frame[beep];[2:a]adelay=3000[voice];[beep][voice]amix=inputs=2:duration=longest:normalize=0[a]" \
    -map '[v]' -map '[a]' -t 13 -c:v libx264 -pix_fmt yuv420p -crf 26 -c:a aac -b:a 48k \
    video/fire_drill.mp4
fi

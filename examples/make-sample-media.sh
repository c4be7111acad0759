#!/usr/bin/env bash
# Draws the sample course's pictures and records its narrator and video files. The results are
# committed; run this only to remake them. Needs ImageMagick, the GStreamer tools
# (gst-launch-1.0 with the base, good, ugly and libav plugins) and the DejaVu fonts.
set -euo pipefail
course=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sample-course
mkdir -p "$course/images/thumbs" "$course/narrator" "$course/video" "$course/movies"
cd "$course"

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
        "Reporting" "Safety signs" "Site rules" "Summary")
signs=(circle tick warning circle tick warning circle circle tick tick)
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

for i in 1 2 3 4 5 6 7 8 9 10; do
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
sign images/sign_safe.png safe '#2E7D32' 'Way out'
convert -size 220x56 xc:none -fill '#E07A5F' -draw 'roundrectangle 0,0 219,55 28,28' -strip \
    images/review_button.png
for bg in "blue #F4F8FC #C9DBEE" "green #F5FAF6 #CFE6D6" "sand #FCF8F1 #EADCC2"; do
    set -- $bg
    convert -size 1070x650 "gradient:$2-$3" -strip -quality 60 "images/bg_$1.jpg"
done
convert -size 150x150 xc:none -fill '#1F4E79' -draw 'roundrectangle 5,5 145,145 24,24' \
    -fill '#FFD23F' -draw 'polygon 75,25 30,110 120,110' -fill '#1F4E79' \
    -font DejaVu-Sans-Bold -pointsize 48 -gravity center -annotate +0+8 '!' -strip images/logo.png

# Narrator: two short presenter videos (picture and voice) and spoken-length tones as audio.
presenter() {
    # libav's MP4 muxer: GStreamer's own writes a broken movie length for two streams.
    gst-launch-1.0 -q -e avmux_mp4 name=mux ! filesink location="$1" \
        videotestsrc pattern="$2" num-buffers=40 ! video/x-raw,width=160,height=120,framerate=10/1 \
        ! avenc_mpeg4 bitrate=60000 ! queue ! mux. \
        audiotestsrc wave=sine freq=220 num-buffers=100 ! audio/x-raw,rate=22050,channels=1 \
        ! audioconvert ! avenc_aac bitrate=24000 ! aacparse ! queue ! mux.
}
presenter narrator/presenter.mp4 smpte
presenter narrator/presenter_end.mp4 ball
freq=330
for name in why hazards ppe lifting fire report; do
    gst-launch-1.0 -q audiotestsrc wave=sine freq=$freq num-buffers=100 \
        ! audio/x-raw,rate=16000,channels=1 ! lamemp3enc target=bitrate bitrate=16 \
        ! filesink location="narrator/$name.mp3"
    freq=$((freq + 55))
done

# A screen video of the fire drill.
gst-launch-1.0 -q videotestsrc pattern=pinwheel num-buffers=40 \
    ! video/x-raw,width=320,height=240,framerate=10/1 ! avenc_mpeg4 bitrate=120000 \
    ! mp4mux ! filesink location=video/fire_drill.mp4

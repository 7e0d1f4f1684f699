.pragma library

function lesson(id, titleAr, titleEn, extra) {
    var l = { id: id, title: { ar: titleAr, en: titleEn }, summary: { en: "Summary of " + titleEn } }
    for (var k in extra) l[k] = extra[k]
    return l
}

// Two sections, four lessons; one lesson has no videos, one no pages.
var basic = JSON.stringify({
    sections: [
        { id: "letters", kind: "course", title: { ar: "الحروف", fr: "Les lettres", en: "Letters" },
          description: { ar: "تعرّف الحروف", fr: "Découvrir les lettres", en: "Meet the letters" },
          lessons: [
              lesson("l1", "الدرس الأوّل", "First lesson", { videos: [{ id: "v1", asset: "assets/videos/a.mp4" }],
                                                             pages: [{ id: "p1", title: { en: "Page one", fr: "Page un" }, width: 10, height: 10, image: "assets/pages/p1.png" }] }),
              lesson("l2", "الدرس الثاني", "Second lesson", { videos: [{ id: "v2", asset: "assets/videos/a.mp4" }, { id: "v3", asset: "assets/videos/b.mp4" }] }),
              lesson("l3", "الدرس الثالث", "Third lesson", { pages: [{ id: "p3", title: { en: "Page three" }, width: 10, height: 10, image: "assets/pages/p3.png" }] })
          ] },
        { id: "words", kind: "pretest", title: { ar: "الكلمات", en: "Words" }, description: { en: "" },
          lessons: [ lesson("l4", "قراءة", "Reading", {}) ] },
        { id: "empty", title: { en: "Empty section" }, lessons: [] }
    ]
})

var noLessons = JSON.stringify({ sections: [ { id: "s", title: "Nothing yet" } ] })

// n sections of one lesson each.
function sections(n) {
    var list = []
    for (var i = 0; i < n; ++i)
        list.push({ id: "s" + i, title: { en: "Section " + i }, lessons: [ lesson("x" + i, "درس " + i, "Lesson " + i, {}) ] })
    return JSON.stringify({ sections: list })
}

// A stored progress record.
function progressRecord(language, completed, favorites, quiz, last) {
    return JSON.stringify({ language: language, lastLessonId: last === undefined ? null : last,
                            completed: completed || [], favorites: favorites || [], quizResults: quiz || {} })
}

// One section whose title is far wider than a small window.
var longSection = JSON.stringify({
    sections: [
        { id: "long", title: { en: "A section title far too long to stand on one line of a narrow window" },
          lessons: [ lesson("only", "درس", "Only lesson", {}) ] }
    ]
})

// One section of lessons for the lesson screen: "paged" has five pages
// (the first links to the third, the second has a recording) and no videos, "watched" two videos, "both" one video and one page, "bare"
// neither and no source page.
var lessons = JSON.stringify({
    sections: [
        { id: "s", title: { en: "Lessons" }, lessons: [
            lesson("paged", "صفحات", "Paged", { sourceUrl: "https://x.example/paged",
                pages: [1, 2, 3, 4, 5].map(n => ({ id: "p" + n, title: { en: "Page " + n, fr: "Page fr " + n },
                                                   width: 100, height: 140, image: "assets/pages/p" + n + ".png",
                                                   // The first page links to the third.
                                                   navigationHotspots: n === 1 ? [ { x: 0, y: 0, width: 100, height: 30,
                                                                                     targetPageId: "p3" } ] : [],
                                                   // The second has one recording to practise on.
                                                   hotspots: n === 2 ? [ { id: "s1", x: 10, y: 10, width: 80, height: 30,
                                                                           audio: "assets/sounds/s1.ogg" } ] : [] })) }),
            // Ids need not be unique: two pages and two videos share one,
            // and a video has none.
            lesson("twins", "توأمان", "Twins", {
                pages: [ { id: "same", title: { en: "First" }, width: 100, height: 140, image: "assets/pages/first.png" },
                         { id: "same", title: { en: "Second" }, width: 100, height: 140, image: "assets/pages/second.png" } ],
                videos: [ { id: "dup", title: { en: "One" }, asset: "assets/videos/one.mp4" },
                          { id: "dup", title: { en: "Two" }, asset: "assets/videos/two.mp4" },
                          { id: "", title: { en: "Nameless" }, asset: "assets/videos/nameless.mp4" } ] }),
            lesson("watched", "فيديو", "Watched", { sourceUrl: "https://x.example/w",
                videos: [ { id: "v1", title: { en: "First video" }, asset: "assets/videos/a.mp4" },
                          { id: "v2", title: { en: "Second video" }, asset: "assets/videos/b.mp4" } ] }),
            lesson("both", "كلاهما", "Both", { sourceUrl: "https://x.example/b",
                videos: [ { id: "v3", title: { en: "Only video" }, asset: "assets/videos/c.mp4" } ],
                pages: [ { id: "q1", title: { en: "Only page" }, width: 10, height: 10, image: "assets/pages/q1.png" } ] }),
            lesson("bare", "فارغ", "Bare", {})
        ] }
    ]
})

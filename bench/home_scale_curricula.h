#pragma once

// Curricula of any size for the home screen benchmark: sections of
// trilingual lessons with videos and pages whose hotspots may carry outlines.

#include <string>

struct CurriculumShape
{
    int sections, lessonsPerSection, pagesPerLesson, hotspotsPerPage;
    int outlineCommands; // 0: hotspots without outlines
};

struct GeneratedCurriculum
{
    std::string json;
    // Lessons whose English title or summary holds the query.
    int matching = 0;
};

// One lesson in six is a vocabulary lesson: "vocabulary" finds a sixth.
GeneratedCurriculum generateCurriculum(const CurriculumShape &shape, const std::string &query);

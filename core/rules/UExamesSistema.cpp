#include "UExamesSistema.h"

namespace vemo {

namespace {

const QString kProcAudiometria = QStringLiteral("0281");
const QString kProcAcuidadeVisual = QStringLiteral("0296");

} // namespace

ExameSistema fExameSistema(int iID_Produto, const QString& sProcRealizado)
{
    const QString codigo = sProcRealizado.trimmed();
    if (codigo == kProcAudiometria)
        return ExameSistema::Audiometria;
    if (codigo == kProcAcuidadeVisual)
        return ExameSistema::AcuidadeVisual;
    if (!codigo.isEmpty())
        return ExameSistema::Nenhum;
    if (iID_Produto == kIDAudiometria)
        return ExameSistema::Audiometria;
    if (iID_Produto == kIDAcuidadeVisual)
        return ExameSistema::AcuidadeVisual;
    return ExameSistema::Nenhum;
}

bool fProcedimentoExclusivo(const QString& sProcRealizado)
{
    const QString codigo = sProcRealizado.trimmed();
    return codigo == kProcAudiometria || codigo == kProcAcuidadeVisual;
}

QString fMsgProcedimentoExclusivo(const QString& sProcRealizado, int iID_Produto, const QString& sDescricao)
{
    return QStringLiteral("O código de procedimento %1 já é do produto %2 - %3. Só um produto pode ter esse código: é"
                          " por ele que o sistema reconhece o exame e abre a sua avaliação.")
        .arg(sProcRealizado.trimmed())
        .arg(iID_Produto)
        .arg(sDescricao.trimmed());
}

} // namespace vemo

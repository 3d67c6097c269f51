#include "UAudiograma.h"

namespace vemo {

namespace {

// A mark's value: 0 or 1, else -1 (NULL or any other value).
int marca(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return -1;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok && (i == 0 || i == 1) ? i : -1;
}

} // namespace

const QStringList& fItensMeatoscopia()
{
    static const QStringList itens = {QStringLiteral("Adequada para a realização do exame."),
                                      QStringLiteral("Visualização parcial da membrana timpânica."),
                                      QStringLiteral("Membrana timpânica não visualizada."),
                                      QStringLiteral("Alterado na presente data.")};
    return itens;
}

const QStringList& fFrequenciasVA()
{
    static const QStringList f = {QStringLiteral("250"), QStringLiteral("500"), QStringLiteral("1k"),
                                  QStringLiteral("2k"),  QStringLiteral("3k"),  QStringLiteral("4k"),
                                  QStringLiteral("6k"),  QStringLiteral("8k")};
    return f;
}

const QStringList& fFrequenciasVO()
{
    static const QStringList f = {QStringLiteral("500"), QStringLiteral("1k"), QStringLiteral("2k"), QStringLiteral("3k"),
                                  QStringLiteral("4k")};
    return f;
}

QString fColunaAudio(Orelha eOrelha, Conducao eConducao, const QString& sFrequencia, const QString& sMarca)
{
    return (eOrelha == Orelha::Direita ? QStringLiteral("OD") : QStringLiteral("OE"))
           + (eConducao == Conducao::Aerea ? QStringLiteral("VA") : QStringLiteral("VO")) + sMarca + sFrequencia;
}

int fPosicaoFrequencia(const QString& sFrequencia, Orelha eOrelha, Conducao eConducao)
{
    static const int posicoes[] = {1394, 2310, 3226, 4132, 4600, 5048, 5496, 5956};
    const int i = fFrequenciasVA().indexOf(sFrequencia);
    if (i < 0)
        return -1;
    if (eConducao == Conducao::Aerea)
        return posicoes[i];
    if (!fFrequenciasVO().contains(sFrequencia))
        return -1;
    return posicoes[i] + (eOrelha == Orelha::Direita ? -140 : 140);
}

int fCodigoSimbolo(Orelha eOrelha, const QVariant& vAusencia, const QVariant& vMascara, Conducao eConducao)
{
    const int ausencia = marca(vAusencia);
    const int mascara = marca(vMascara);
    if (ausencia < 0 || mascara < 0)
        return -1;
    return 8 * (ausencia == 0 ? 1 : 0) + 4 * (eOrelha == Orelha::Esquerda ? 1 : 0) + 2 * (mascara == 0 ? 1 : 0)
           + (eConducao == Conducao::Ossea ? 1 : 0);
}

AudiogramaOrelha fMontaAudiograma(Orelha eOrelha, const LeitorAudio& fValor)
{
    AudiogramaOrelha a;
    a.orelha = eOrelha;
    int serie = 0;
    // Whether the current series ends in a no-response point: nothing may
    // be joined to it.
    bool terminaSemResposta = false;
    const auto novaSerie = [&] {
        serie = qMin(serie + 1, 8);
        a.series[serie].clear();
        terminaSemResposta = false;
    };

    const QStringList& frequencias = fFrequenciasVA();
    for (int i = 0; i < frequencias.size(); ++i) {
        const QString& f = frequencias[i];
        const QVariant limiar = fValor(fColunaAudio(eOrelha, Conducao::Aerea, f));
        if (!limiar.isValid() || limiar.isNull())
            continue;
        const QVariant ausencia = fValor(fColunaAudio(eOrelha, Conducao::Aerea, f, QStringLiteral("AR")));
        const bool semResposta = marca(ausencia) == 0;
        const bool anteriorSemResposta =
            i > 0 && marca(fValor(fColunaAudio(eOrelha, Conducao::Aerea, frequencias[i - 1], QStringLiteral("AR")))) == 0;
        const PontoAudiograma ponto{
            fPosicaoFrequencia(f, eOrelha, Conducao::Aerea), limiar.toInt(),
            fCodigoSimbolo(eOrelha, ausencia, fValor(fColunaAudio(eOrelha, Conducao::Aerea, f, QStringLiteral("MC"))),
                           Conducao::Aerea)};
        if (i == 0) {
            // The first point of the curve; after a no-response the next
            // point begins a new line.
            a.series[serie].append(ponto);
            terminaSemResposta = semResposta;
            if (semResposta)
                novaSerie();
            continue;
        }
        if (semResposta || anteriorSemResposta || terminaSemResposta)
            novaSerie();
        a.series[serie].append(ponto);
        terminaSemResposta = semResposta;
    }

    for (const QString& f : fFrequenciasVO()) {
        const QVariant limiar = fValor(fColunaAudio(eOrelha, Conducao::Ossea, f));
        if (!limiar.isValid() || limiar.isNull())
            continue;
        a.series[9].append(
            {fPosicaoFrequencia(f, eOrelha, Conducao::Ossea), limiar.toInt(),
             fCodigoSimbolo(eOrelha, fValor(fColunaAudio(eOrelha, Conducao::Ossea, f, QStringLiteral("AR"))),
                            fValor(fColunaAudio(eOrelha, Conducao::Ossea, f, QStringLiteral("MC"))), Conducao::Ossea)});
    }
    return a;
}

} // namespace vemo

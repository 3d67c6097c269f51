#include "bkCNAB.h"

#include "platform/data/Errors.h"
#include "platform/data/Format.h"

#include <memory>

namespace vemo::cobranca {

namespace {

// The return being read (TbkLeituraRetorno) and the last field taken from
// one of its lines (fPosicoes): what a conversion error names.
thread_local const QStringList* tRetorno = nullptr;
struct TUltimoCampo {
    QString linha, texto;
    int inicio = 0, fim = 0;
};
thread_local TUltimoCampo tUltimoCampo;

// The line's number (1-based) in the return being read; 0 when unknown.
int numeroLinha(const QString& linha)
{
    if (!tRetorno)
        return 0;
    for (qsizetype i = 0; i < tRetorno->size(); ++i) {
        if (tRetorno->at(i).constData() == linha.constData())
            return int(i) + 1;
    }
    const qsizetype i = tRetorno->indexOf(linha);
    return i < 0 ? 0 : int(i) + 1;
}

[[noreturn]] void erroCampo(const QString& texto, const char* esperado)
{
    const TUltimoCampo& campo = tUltimoCampo;
    // The line is the one the last field came from; the positions are the
    // field's when the text is that field's as it was taken.
    const bool doCampo = campo.inicio > 0 && campo.texto == texto;
    const int linha = campo.inicio > 0 ? numeroLinha(campo.linha) : 0;
    QString onde = linha > 0 ? QStringLiteral("Linha %1 do arquivo retorno").arg(linha)
                             : QStringLiteral("Arquivo retorno");
    if (doCampo)
        onde += QStringLiteral(", posições %1 a %2").arg(campo.inicio).arg(campo.fim);
    throw Exception(QStringLiteral("%1: \"%2\" não é %3. A leitura parou nesse ponto; confira se o arquivo é o "
                                   "retorno deste banco, sem alterações, e leia-o de novo.")
                        .arg(onde, texto, QString::fromUtf8(esperado)));
}

void erroConversaoInteiro(const QString& texto)
{
    erroCampo(texto, "um número");
}

bool soDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A "ddmmyy" (6) or "ddmmyyyy" (8) date; two-digit years above 69 are
// 19yy, the others 20yy. Zeros or blanks are no date.
QDate lerData(const QString& texto, int tamanho)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t == QString(t.size(), QLatin1Char('0')))
        return QDate();
    const char* esperado = tamanho == 6 ? "uma data no formato ddmmaa" : "uma data no formato ddmmaaaa";
    if (t.size() != tamanho || !soDigitos(t))
        erroCampo(texto, esperado);
    int ano = t.mid(4).toInt();
    if (tamanho == 6)
        ano += ano > 69 ? 1900 : 2000;
    const QDate d(ano, t.mid(2, 2).toInt(), t.left(2).toInt());
    if (!d.isValid())
        erroCampo(texto, esperado);
    return d;
}

} // namespace

TbkRegistro::TbkRegistro(int tamanho) : m_tamanho(tamanho)
{
    m_linha.reserve(tamanho);
}

TbkRegistro::TbkRegistro(const TbkTitulo& titulo, int tamanho) : TbkRegistro(tamanho)
{
    m_titulo = &titulo;
}

void TbkRegistro::confere(int inicio, int tamanho)
{
    if (inicio != m_linha.size() + 1 || tamanho < 0)
        throw Exception(QStringLiteral("O layout do banco está errado: o campo da posição %1 deveria começar na "
                                       "posição %2. O arquivo não foi gerado; informe o suporte do Vemo® q5.")
                            .arg(inicio)
                            .arg(m_linha.size() + 1));
}

void TbkRegistro::naoCabe(int inicio, int tamanho, const QString& valor, bool negativo) const
{
    const QString titulo = m_titulo ? QStringLiteral(" do título ") + fIdentificacaoTitulo(*m_titulo) : QString();
    const QString motivo = negativo
        ? QStringLiteral("é negativo e não pode ser escrito no campo da posição %1").arg(inicio)
        : QStringLiteral("não cabe nos %1 dígitos do campo da posição %2").arg(tamanho).arg(inicio);
    throw Exception(QStringLiteral("O valor %1%2 %3 do arquivo remessa. O arquivo não foi gerado; corrija %4 e gere "
                                   "a remessa de novo.")
                        .arg(valor, titulo, motivo, m_titulo ? QStringLiteral("o título") : QStringLiteral("o valor")));
}

TbkRegistro& TbkRegistro::N(int inicio, int tamanho, const QString& valor)
{
    confere(inicio, tamanho);
    const QString texto = valor.trimmed();
    qsizetype zeros = 0;
    while (zeros < texto.size() && texto.at(zeros) == QLatin1Char('0'))
        ++zeros;
    if (texto.size() - zeros > tamanho)
        naoCabe(inicio, tamanho, texto, false);
    AjustarCampoEm(m_linha, valor, tamanho, false, QLatin1Char('0'));
    return *this;
}

namespace {

bool cabe(qint64 valor, int tamanho)
{
    int digitos = 1;
    for (qint64 v = valor / 10; v > 0; v /= 10)
        ++digitos;
    return valor >= 0 && digitos <= tamanho;
}

} // namespace

void TbkRegistro::numero(qint64 valor, int tamanho)
{
    QChar digitos[20];
    int n = 0;
    do {
        digitos[n++] = QChar(char16_t(u'0' + valor % 10));
        valor /= 10;
    } while (valor > 0 && n < 20);
    for (int i = tamanho; i > n; --i)
        m_linha += QLatin1Char('0');
    for (int i = qMin(n, tamanho) - 1; i >= 0; --i)
        m_linha += digitos[i];
}

TbkRegistro& TbkRegistro::N(int inicio, int tamanho, qint64 valor)
{
    confere(inicio, tamanho);
    if (!cabe(valor, tamanho))
        naoCabe(inicio, tamanho, QString::number(valor), valor < 0);
    numero(valor, tamanho);
    return *this;
}

TbkRegistro& TbkRegistro::A(int inicio, int tamanho, const QString& valor)
{
    confere(inicio, tamanho);
    AjustarCampoEm(m_linha, valor, tamanho, true, QLatin1Char(' '));
    return *this;
}

TbkRegistro& TbkRegistro::R(int inicio, int tamanho, const QString& valor)
{
    confere(inicio, tamanho);
    AjustarCampoEm(m_linha, valor, tamanho, false, QLatin1Char(' '));
    return *this;
}

TbkRegistro& TbkRegistro::A0(int inicio, int tamanho, const QString& valor)
{
    confere(inicio, tamanho);
    AjustarCampoEm(m_linha, valor, tamanho, true, QLatin1Char('0'));
    return *this;
}

TbkRegistro& TbkRegistro::L(int inicio, const QString& texto)
{
    confere(inicio, int(texto.size()));
    m_linha += texto;
    return *this;
}

TbkRegistro& TbkRegistro::L(int inicio, const char* texto)
{
    const QLatin1StringView t(texto);
    confere(inicio, int(t.size()));
    m_linha += t;
    return *this;
}

TbkRegistro& TbkRegistro::Brancos(int inicio, int tamanho)
{
    confere(inicio, tamanho);
    m_linha.resize(m_linha.size() + tamanho, QLatin1Char(' '));
    return *this;
}

TbkRegistro& TbkRegistro::Zeros(int inicio, int tamanho)
{
    confere(inicio, tamanho);
    m_linha.resize(m_linha.size() + tamanho, QLatin1Char('0'));
    return *this;
}

TbkRegistro& TbkRegistro::D6(int inicio, const QDate& data)
{
    confere(inicio, 6);
    if (!data.isValid()) {
        m_linha += QLatin1String("000000");
        return *this;
    }
    int d, m, a;
    data.getDate(&a, &m, &d);
    numero(d, 2);
    numero(m, 2);
    numero(a % 100, 2);
    return *this;
}

TbkRegistro& TbkRegistro::D8(int inicio, const QDate& data)
{
    confere(inicio, 8);
    if (!data.isValid()) {
        m_linha += QLatin1String("00000000");
        return *this;
    }
    int d, m, a;
    data.getDate(&a, &m, &d);
    numero(d, 2);
    numero(m, 2);
    numero(a, 4);
    return *this;
}

TbkRegistro& TbkRegistro::H6(int inicio, const QTime& hora)
{
    confere(inicio, 6);
    if (!hora.isValid()) {
        m_linha += QLatin1String("000000");
        return *this;
    }
    numero(hora.hour(), 2);
    numero(hora.minute(), 2);
    numero(hora.second(), 2);
    return *this;
}

TbkRegistro& TbkRegistro::V(int inicio, int tamanho, Currency valor)
{
    confere(inicio, tamanho);
    const qint64 centavos = valor.rounded(2).raw() / 100;
    if (!cabe(centavos, tamanho))
        naoCabe(inicio, tamanho, formatFloat(QStringLiteral("#,##0.00"), valor.rounded(2)), centavos < 0);
    numero(centavos, tamanho);
    return *this;
}

QString TbkRegistro::Fim() const
{
    if (m_linha.size() != m_tamanho)
        throw Exception(QStringLiteral("O layout do banco está errado: o registro tem %1 caracteres em vez de %2. "
                                       "O arquivo não foi gerado; informe o suporte do Vemo® q5.")
                            .arg(m_linha.size())
                            .arg(m_tamanho));
    return m_linha;
}

QDate fDataLimiteDesconto(const TbkTitulo& titulo)
{
    return titulo.DataDesconto.isValid() ? titulo.DataDesconto : titulo.DataVencimento;
}

QString fSequencia6(int numero)
{
    TbkRegistro r(6);
    return r.N(1, 6, numero).Fim();
}

QString fDataDDMMAA(const QDate& data)
{
    TbkRegistro r(6);
    return r.D6(1, data).Fim();
}

QString fTipoInscricao2(TTipoInscricao tipo)
{
    switch (tipo) {
    case tiPessoaFisica:
        return QStringLiteral("01");
    case tiPessoaJuridica:
        return QStringLiteral("02");
    default:
        return QStringLiteral("03");
    }
}

TTipoInscricao fTipoInscricaoDe(const QString& codigo)
{
    if (codigo == QLatin1String("01"))
        return tiPessoaFisica;
    if (codigo == QLatin1String("02"))
        return tiPessoaJuridica;
    return tiOutro;
}

QString fPosicoes(const QString& linha, int inicio, int fim)
{
    QString campo = linha.mid(inicio - 1, fim - inicio + 1);
    TUltimoCampo& ultimo = tUltimoCampo;
    ultimo.linha = linha;
    ultimo.texto = campo;
    ultimo.inicio = inicio;
    ultimo.fim = fim;
    return campo;
}

TbkLeituraRetorno::TbkLeituraRetorno(const QStringList& retorno) : m_anterior(tRetorno)
{
    tRetorno = &retorno;
}

TbkLeituraRetorno::~TbkLeituraRetorno()
{
    tRetorno = m_anterior;
    if (!tRetorno)
        tUltimoCampo = TUltimoCampo();
}

int fLerInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!soDigitos(t) || t.size() > 9)
        erroConversaoInteiro(texto);
    return t.toInt();
}

QString fLerNumeroSemZeros(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    if (!soDigitos(t) || t.size() > 18)
        erroConversaoInteiro(texto);
    return QString::number(t.toLongLong());
}

int fLerInteiroOuZero(const QString& texto)
{
    return texto.trimmed().isEmpty() ? 0 : fLerInteiro(texto);
}

Currency fLerValor(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Currency();
    if (!soDigitos(t) || t.size() > 15)
        erroCampo(texto, "um valor (só dígitos, com os centavos nos dois últimos)");
    return Currency::fromRaw(t.toLongLong() * 100);
}

QDate fLerDataDDMMAA(const QString& texto)
{
    return lerData(texto, 6);
}

QDate fLerDataDDMMAAAA(const QString& texto)
{
    return lerData(texto, 8);
}

QString fMsgTituloDeOutroBanco(const QString& codigo, const QString& nome)
{
    return QStringLiteral("Titulo não pertence ao banco %1 - %2").arg(codigo, nome);
}

QString fMsgOcorrenciaInvalida(const TbkTitulo& titulo)
{
    return QStringLiteral("Ocorrência inválida em remessa - Nosso número: %1 / Seu número: %2")
        .arg(titulo.NossoNumero, titulo.SeuNumero);
}

qint64 fNossoNumeroNaFaixa(const TbkTitulo& titulo, qint64 maximo, const QString& banco, const QString& regra)
{
    const QString digitos = SomenteDigitos(titulo.NossoNumero);
    bool ok = false;
    const qint64 numero = digitos.isEmpty() ? 0 : digitos.toLongLong(&ok);
    if (!digitos.isEmpty() && (!ok || numero > maximo))
        throw Exception(QStringLiteral("Os nossos números que o banco %1 dá a esta conta acabaram: o número %2 do título"
                                       " %3 passa de %4, o último da faixa, e o boleto não foi emitido (cortado, o"
                                       " número repetiria o de outro título). %5")
                            .arg(banco, titulo.NossoNumero.trimmed(), fIdentificacaoTitulo(titulo))
                            .arg(maximo)
                            .arg(regra));
    return numero;
}

QString fMsgSemTitulos()
{
    return QStringLiteral("Não há títulos para gerar remessa");
}

QString fMsgTituloNaoPertence(const TbkTitulo& titulo, const QString& codigo, const QString& nome)
{
    return QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)").arg(titulo.NossoNumero, codigo, nome);
}

QString fMsgRetornoVazio()
{
    return QStringLiteral("O retorno está vazio. Não há dados para processar");
}

QString fMsgTamanhoRegistroInvalido(int tamanho)
{
    return QStringLiteral("Tamanho de registro inválido: %1").arg(tamanho);
}

QString fMsgTamanhoDiferente400(int tamanho)
{
    return QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(tamanho);
}

QString fMsgRetornoDeOutroBanco(const QString& codigo, const QString& nome)
{
    return QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(codigo, nome);
}

void pRecusaRemessa(const QString& codigo, const QString& nome)
{
    throw Exception(QStringLiteral("Geração de arquivo remessa não está disponível para o banco %1 - %2").arg(codigo, nome));
}

void pRecusaRetorno(const QString& codigo, const QString& nome)
{
    throw Exception(
        QStringLiteral("Processamento de arquivo retorno não está disponível para o banco %1 - %2").arg(codigo, nome));
}

void pLerDatasEValoresRetorno400(TbkTitulo& t, const QString& l, int inicioCredito)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
    t.NumeroDocumento = p(117, 126);
    t.DataVencimento = fLerDataDDMMAA(p(147, 152));
    t.ValorDocumento = fLerValor(p(153, 165));
    t.ValorDespesaCobranca = fLerValor(p(176, 188));
    t.ValorIOF = fLerValor(p(215, 227));
    t.ValorAbatimento = fLerValor(p(228, 240));
    t.ValorDesconto = fLerValor(p(241, 253));
    t.ValorLancamento = fLerValor(p(254, 266));
    t.ValorPago = t.ValorLancamento;
    t.ValorMoraJuros = fLerValor(p(267, 279));
    t.ValorOutrosCreditos = fLerValor(p(280, 292));
    t.DataCredito = fLerDataDDMMAA(p(inicioCredito, inicioCredito + 5));
}

void pLerOcorrenciaEValoresRetorno400(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.OcorrenciaOriginal = p(109, 110);
    t.TipoOcorrencia = toRetornoOutrasOcorrencias;
    t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
    t.ValorDocumento = fLerValor(p(153, 165));
    t.ValorIOF = fLerValor(p(215, 227));
    t.ValorAbatimento = fLerValor(p(228, 240));
    t.ValorDesconto = fLerValor(p(241, 253));
    t.ValorPago = fLerValor(p(254, 266));
    t.ValorMoraJuros = fLerValor(p(267, 279));
    t.ValorOutrosCreditos = fLerValor(p(280, 292));
    t.DataCredito = fLerDataDDMMAA(p(296, 301));
}

void pConfereRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& msgCNAB240)
{
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const int tamanho = int(retorno.first().size());
    if (tamanho == 240) {
        cobranca.LayoutArquivo = laCNAB240;
        throw Exception(msgCNAB240);
    }
    if (tamanho != 400) {
        cobranca.LayoutArquivo = laOutro;
        throw Exception(fMsgTamanhoRegistroInvalido(tamanho));
    }
    cobranca.LayoutArquivo = laCNAB400;
}

void pConfereHeaderRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                              const QString& nome, int minimoLinhas, bool comLayout)
{
    cobranca.Titulos.Clear();
    if (retorno.isEmpty() || retorno.size() < minimoLinhas)
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (header.size() != 400) {
        cobranca.LayoutArquivo = laOutro;
        throw Exception(fMsgTamanhoDiferente400(int(header.size())));
    }
    cobranca.LayoutArquivo = laCNAB400;
    if (RemoverAcentos(fPosicoes(header, 1, 19)) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança")
                        + (comLayout ? QStringLiteral(" com layout CNAB400") : QString()));
    if (fPosicoes(header, 77, 79) != codigo)
        throw Exception(fMsgRetornoDeOutroBanco(codigo, nome));
}

QString fComandoRemessa(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    default:
        throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

bool pGerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa, const QString& codigo, const QString& nome,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& header,
                          const std::function<QString(const TbkTitulo&, int sequencia)>& detalhe,
                          const std::function<QString(const TbkTitulo& primeiro, int sequencia)>& trailer)
{
    remessa.clear();
    const int titulos = cobranca.Titulos.Count();
    if (titulos == 0)
        throw Exception(fMsgSemTitulos());
    const TbkTitulo& primeiro = cobranca.Titulos[0];
    QStringList linhas{header(cobranca, primeiro)};
    for (int i = 0; i < titulos; ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != codigo)
            throw Exception(fMsgTituloDeOutroBanco(codigo, nome));
        pConfereVencimento(t);
        linhas << detalhe(t, i + 2);
    }
    linhas << (trailer ? trailer(primeiro, titulos + 2)
                       : QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(titulos + 2));
    remessa = linhas;
    return true;
}

bool fNossoNumeroEsquerdaConfere(qint64 lido, qint64 armazenado, int largura)
{
    if (lido == armazenado)
        return true;
    if (armazenado <= 0)
        return false;
    const int digitos = int(QString::number(armazenado).size());
    if (digitos > largura)
        return false;
    qint64 alinhado = armazenado;
    for (int i = digitos; i < largura; ++i)
        alinhado *= 10;
    return lido == alinhado;
}

QString fDigito2ASBACE(QString& valor)
{
    // Each raise adds 2 to the sum (weight 2), so a remainder of 1 comes back
    // at most once in ten raises: the loop ends.
    for (;;) {
        const int resto = DigitoModulo11(valor, 7, true).toInt();
        if (resto == 0)
            return QStringLiteral("0");
        if (resto != 1)
            return QString::number(11 - resto);
        const int d1 = valor.isEmpty() ? 0 : valor.back().digitValue();
        valor.back() = QChar(char16_t(u'0' + (d1 + 1) % 10));
    }
}

QString fDigitosASBACE(const QString& chave)
{
    QString valor = chave + DigitoModulo10(chave);
    const QString d2 = fDigito2ASBACE(valor);
    return valor.right(1) + d2;
}

void pLerDetalhesRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                            const QString& nomeCedente, const std::function<void(TbkTitulo&, const QString&)>& ler)
{
    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        t.Cedente.ContaBancaria.Banco.SetCodigo(codigo);
        t.Cedente.Nome = nomeCedente;
        t.Cedente.TipoInscricao = fTipoInscricaoDe(fPosicoes(l, 2, 3));
        t.Cedente.NumeroCPFCGC = fPosicoes(l, 4, 17);
        ler(t, l);
    });
}

QList<int> fLinhasDetalhe(const QStringList& retorno, QChar tipo)
{
    QList<int> r;
    for (int i = 1; i < int(retorno.size()) - 1; ++i) {
        if (retorno[i].startsWith(tipo))
            r << i;
    }
    return r;
}

QString fMsgRemessaCNAB240Indisponivel(const QString& nome)
{
    return QStringLiteral("A geração de arquivo de remessa para o %1 não está está disponível para o layout laCNAB240")
        .arg(nome);
}

QString fMsgRetornoCNAB240Indisponivel(const QString& nome)
{
    return QStringLiteral("A leitura de arquivo de retorno para o %1 não está está disponível para o layout laCNAB240")
        .arg(nome);
}

QString fMsgEmissaoInvalida(const TbkTitulo& titulo)
{
    return QStringLiteral("Identificação inválida de emissão de boleto em remessa - Nosso número: %1 / Seu número: %2")
        .arg(titulo.NossoNumero, titulo.SeuNumero);
}

QString fMotivoRejeicao(const QHash<int, const char*>& tabela, const QString& codigo)
{
    const char* texto = tabela.value(fLerInteiro(codigo), nullptr);
    return texto ? QString::fromUtf8(texto) : codigo + QStringLiteral(" - Outros motivos");
}

QHash<int, const char*> fMotivosRejeicaoCobranca400()
{
    return {
        {0, "00 - Ocorrencia aceita"},
        {17, "17 - Data de vencimento anterior a data de emissão"},
        {21, "21 - Espécie do Título inválido"},
        {24, "24 - Data da emissão inválida"},
        {38, "38 - Prazo para protesto inválido"},
        {39, "39 - Pedido para protesto não permitido para título"},
        {43, "43 - Prazo para baixa e devolução inválido"},
        {45, "45 - Nome do Sacado inválido"},
        {46, "46 - Tipo/num. de inscrição do Sacado inválidos"},
        {47, "47 - Endereço do Sacado não informado"},
        {48, "48 - CEP irregular"},
        {50, "50 - CEP referente a Banco correspondente"},
        {53, "53 - Nº de inscrição do Sacador/avalista inválidos  (CPF/CGC)"},
        {54, "54 - Sacador/avalista não informado"},
        {67, "67 - Débito automático agendado"},
        {68, "68 - Débito não agendado - erro nos dados de remessa"},
        {69, "69 - Débito não agendado - Sacado não consta no cadastro de autorizante"},
        {70, "70 - Débito não agendado - Cedente não autorizado pelo Sacado"},
        {71, "71 - Débito não agendado - Cedente não participa da modalidade de débito automático"},
        {72, "72 - Débito não agendado - Código de moeda diferente de R$"},
        {73, "73 - Débito não agendado -  Data de vencimento inválida"},
        {75, "75 - Débito não agendado - Tipo do número de inscrição do sacado debitado inválido"},
        {86, "86 - Seu número do documento inválido"},
    };
}

bool pGerarRemessaSomente400(TbkCobranca& cobranca, QStringList& remessa, const QString& nome,
                             bool (*gerarCNAB400)(TbkCobranca&, QStringList&))
{
    switch (cobranca.LayoutArquivo) {
    case laCNAB400:
        return gerarCNAB400(cobranca, remessa);
    case laCNAB240:
        throw Exception(fMsgRemessaCNAB240Indisponivel(nome));
    default:
        throw Exception(QStringLiteral("Layout de arquivo inválido. Diferente de laCNAB400"));
    }
}

void pConfereHeaderCobranca400(const TbkCobranca& cobranca, const QString& header, const QString& codigo,
                               const QString& nome)
{
    if (fPosicoes(header, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (fPosicoes(header, 77, 79) != codigo)
        throw Exception(fMsgRetornoDeOutroBanco(codigo, nome));
}

QString fTextoCodigoRetorno(const QHash<int, const char*>& tabela, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    const char* texto = tabela.value(fLerInteiro(codigo), nullptr);
    return texto ? QString::fromUtf8(texto) : QString();
}

QString fTextoOcorrenciaRetorno(const TbkTabelaOcorrencias& tabela, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return QString();
    const auto it = tabela.constFind(fLerInteiro(codigo));
    return it == tabela.constEnd() ? QString() : it->texto;
}

TTipoOcorrencia fTipoOcorrenciaRetorno(const TbkTabelaOcorrencias& tabela, const QString& codigo)
{
    if (codigo.trimmed().isEmpty())
        return toRetornoOutrasOcorrencias;
    const auto it = tabela.constFind(fLerInteiro(codigo));
    return it == tabela.constEnd() ? toRetornoOutrasOcorrencias : it->tipo;
}

void pLerDetalhesRetorno400(TbkCobranca& cobranca, const QStringList& retorno,
                            const std::function<void(TbkTitulo&, const QString&)>& leDetalhe)
{
    for (int i : fLinhasDetalhe(retorno, QLatin1Char('1'))) {
        auto novo = std::make_unique<TbkTitulo>();
        leDetalhe(*novo, retorno[i]);
        cobranca.Titulos.Insert(cobranca.Titulos.Count(), novo.release());
    }
}

QString fLerHeaderRetorno400(TbkCobranca& cobranca, const QString& header, int inicioNumero, int fimNumero)
{
    const QDate data = fLerDataDDMMAA(fPosicoes(header, 95, 100));
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime()) : QDateTime();
    cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(header, inicioNumero, fimNumero));
    return fPosicoes(header, 47, 76).trimmed();
}

void pLerDetalheRetorno400Tabela(TbkTitulo& t, const QString& l, const TbkTabelaOcorrencias& ocorrencias)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.SeuNumero = p(38, 62);
    t.Carteira = p(108, 108);
    t.OcorrenciaOriginal = p(109, 110);
    t.DescricaoOcorrenciaOriginal = fTextoOcorrenciaRetorno(ocorrencias, t.OcorrenciaOriginal);
    t.TipoOcorrencia = fTipoOcorrenciaRetorno(ocorrencias, t.OcorrenciaOriginal);
    t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
    t.DataCredito = t.DataOcorrencia;
    t.NumeroDocumento = p(117, 126);
    t.ValorDocumento = fLerValor(p(153, 165));
    t.ValorDespesaCobranca = fLerValor(p(176, 188));
    t.ValorAbatimento = fLerValor(p(228, 240));
    t.ValorDesconto = fLerValor(p(241, 253));
    t.ValorLancamento = fLerValor(p(254, 266));
    t.ValorPago = t.ValorLancamento;
    t.ValorMoraJuros = fLerValor(p(267, 279));
}

} // namespace vemo::cobranca

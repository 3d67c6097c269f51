/*
 * Supplies the wording, layout values and query of the PCMSO base document. The query lists the
 * professionals responsible for a risk map with their role, name and register ready to print; in
 * its flags Elaboracao and Coordenacao, 0 means yes and 1 means no. The text functions splice a
 * company name into fixed sentences, and the name fEmpresaPCMSO composes fits the two that take
 * one. Two constants are built while the program loads and the page texts at their first use; none
 * of them changes afterwards, so the functions can be called in whatever order suits.
 */
#include "UPCMSOBaseRegras.h"

namespace vemo::packs {

namespace {

// Serves both as the last page that gets a label and as the total printed in it, so a change in
// the number of pages has to be made here.
constexpr int kPaginasPCMSO = 11;

// This helper and the two after it differ in the item type alone. They keep the page lists
// readable and convert with fromUtf8, since the texts arrive as plain char pointers with accents.
ItemTexto titulo(const char* t)
{
    return {ItemTexto::Titulo, QString::fromUtf8(t)};
}
ItemTexto subtitulo(const char* t)
{
    return {ItemTexto::Subtitulo, QString::fromUtf8(t)};
}
ItemTexto paragrafo(const char* t)
{
    return {ItemTexto::Paragrafo, QString::fromUtf8(t)};
}

} // namespace

// sJuncoes is inserted between the fixed joins and the WHERE, and may use the aliases already
// defined, such as CRP, CMR, P and PC. The column list is fixed, so extra joins can drop or repeat
// rows but add no columns. The caller has to bind :ID_MapRisco.
QString fSQLRespPCMSO(const QString& sJuncoes)
{
    // Rows come out by role: elaboration alone (0), coordination alone (1), then the rest (2),
    // with the name settling ties. ResPCMSO tells whether the risk map has a coordinator at all,
    // not whether this row is that person. In the CRM column a null state would make the whole
    // concatenation null, hence the COALESCE around the slash and state; a full value reads "CRM:
    // 123/SP - RQE: 45/SP". The RQE part needs both a specialty and its number. A professional
    // without a Prof_Cfg row is left out, while a missing specialty or Pess_Fisica row does not
    // remove the line.
    return QStringLiteral(
    "SELECT CRP.ID_Profissional, CRP.Elaboracao, CRP.Coordenacao,"
    " CASE WHEN CRP.Elaboracao = 0 AND CRP.Coordenacao = 1 THEN 'Elaboração do PCMSO'"
    " WHEN CRP.Elaboracao = 1 AND CRP.Coordenacao = 0 THEN 'Coordenação do PCMSO'"
    " ELSE 'Elaboração e Coordenação do PCMSO' END AS Dsc_Resp,"
    " CASE WHEN CMR.ID_MedCoord IS NOT NULL THEN 0 ELSE 1 END AS ResPCMSO,"
    " CASE WHEN PC.Medico = 0 THEN (CASE WHEN PF.Sexo = 0 THEN 'Dr.: ' ELSE 'Dra.: ' END) || P.Nome"
    " ELSE P.Nome END AS Nome_Med,"
    " CASE WHEN PC.Nro_CRM IS NOT NULL THEN 'CRM: ' || PC.Nro_CRM || COALESCE('/' || PC.UF_CRM, '')"
    " || (CASE WHEN PC.ID_Especialidade IS NOT NULL AND PC.Med_NroRegistro IS NOT NULL"
    " THEN ' - RQE: ' || PC.Med_NroRegistro || COALESCE('/' || PC.UF_NroRegistro, '') ELSE '' END)"
    " ELSE '' END AS CRM,"
    " PC.ID_Especialidade, E.Descricao AS Dsc_Especialidade, CA.Ass_MedCoord AS Ass_MedCoordCliente,"
    " PC.Assinatura AS Ass_MedCoord, PC.Img_Assinatura,"
    " CASE WHEN CRP.Elaboracao = 0 AND CRP.Coordenacao = 1 THEN 0"
    " WHEN CRP.Elaboracao = 1 AND CRP.Coordenacao = 0 THEN 1 ELSE 2 END AS Ordena"
    " FROM Cli_RespPCMSO CRP"
    " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CRP.ID_MapRisco"
    " INNER JOIN Pessoas P ON P.ID_Pessoa = CRP.ID_Profissional AND P.Profissional = 1"
    " INNER JOIN Prof_Cfg PC ON PC.ID_Profissional = CRP.ID_Profissional"
    " INNER JOIN Cli_AD CA ON CA.ID_Cliente = CMR.ID_Cliente"
    " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = P.ID_Pessoa"
    " LEFT JOIN Especialidades E ON E.ID_Especialidade = PC.ID_Especialidade%1"
    " WHERE CRP.ID_MapRisco = :ID_MapRisco"
    " ORDER BY Ordena, ResPCMSO, P.Nome")
        .arg(sJuncoes.isEmpty() ? QString() : u' ' + sJuncoes);
}

// The query without extra joins. It is filled by a function call during program start, so the
// initialiser of a global in another source file must not count on it being ready.
const QString kSQLRespPCMSO = fSQLRespPCMSO({});

// Without a photo the first two positions move down by 32 (188 to 220, 218 to 250) and the last
// two by 144 and 155 (245 to 389, 291 to 446). The photo itself sits 48 further on when there is a
// site, 362 against 314.
PosicoesCapa fPosicoesCapaPCMSO()
{
    PosicoesCapa p;
    const double comFoto[4] = {188, 218, 245, 291}, semFoto[4] = {220, 250, 389, 446};
    // std::copy does not check its target, so ComFoto and SemFoto must each have room for the four
    // values.
    std::copy(std::begin(comFoto), std::end(comFoto), p.ComFoto);
    std::copy(std::begin(semFoto), std::end(semFoto), p.SemFoto);
    p.FotoSemLocal = 314;
    p.FotoComLocal = 362;
    p.SeparadorAnos = QStringLiteral("/");
    return p;
}

// Pages 1 and 2 get an empty label but still count in the total, so the first label reads "Página
// 3 de 11". A number past the last page also gives nothing.
QString fRotuloPaginaPCMSO(int iPagina)
{
    if (iPagina < 3 || iPagina > kPaginasPCMSO)
        return {};
    return QStringLiteral("Página %1 de %2").arg(iPagina).arg(kPaginasPCMSO);
}

// The number of secondary CNAE entries decides the page: 13 still gives page 3, and 14 moves it to
// page 4.
QString fPaginaResponsaveisPCMSO(int iCNAESecundarios)
{
    return iCNAESecundarios > 13 ? QStringLiteral("Pág. 4") : QStringLiteral("Pág. 3");
}

// The optional middle part brings its own trailing space, so both forms come out with single
// spaces: "PELA ELABORAÇÃO DO PCMSO" or "PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO".
QString fTituloResponsaveisPCMSO(bool bComCoordenador)
{
    return QStringLiteral("1.5 - RESPONSÁVEIS PELA ELABORAÇÃO ")
           + (bComCoordenador ? QStringLiteral("E COORDENAÇÃO ") : QString()) + QStringLiteral("DO PCMSO");
}

// ID_Lotacao alone decides, through fComLocal; sLocalNome is ignored when there is no site, and an
// empty one with a site still leaves ", Local avaliado " in the text. The ternary binds last, so
// the whole concatenation belongs to the case with a site.
QString fEmpresaPCMSO(const QVariant& ID_Lotacao, const QString& sSedeNome, const QString& sLocalNome)
{
    return fComLocal(ID_Lotacao) ? sSedeNome + QStringLiteral(", Local avaliado ") + sLocalNome : sSedeNome;
}

// sEmpresa goes in as it stands, with the spaces around it coming from the literals. An empty name
// would leave two spaces in a row.
QString fObjetivoPCMSO(const QString& sEmpresa)
{
    return QStringLiteral("O PCMSO da empresa ") + sEmpresa
           + QStringLiteral(" foi elaborado para atender a Lei nº. 6.514 de 22 de Dezembro de 1977, regulamentada pela "
                            "Portaria nº. 3.214 ao")
           + QStringLiteral(" disposto na Portaria nº. 3.214 - NR 7, com a nova redação que lhe foi dada pela Portaria "
                            "nº. 24 de 29 de Dezembro de 1994 e Portaria nº. 8 de 08 de Maio de 1996 do capítulo 5")
           + QStringLiteral(" título 2 da Consolidação das Leis do Trabalho, com o objetivo de estabelecer Normas e "
                            "Procedimentos para a promoção e a preservação da saúde de seus empregados.");
}

// Same splicing as in fObjetivoPCMSO, so both should get the same name to keep the document
// consistent.
QString fDiretrizesPCMSO(const QString& sEmpresa)
{
    return QStringLiteral("O PCMSO é a parte integrante de um conjunto mais amplo de iniciativas da empresa ") + sEmpresa
           + QStringLiteral(" no campo da saúde ocupacional dos trabalhadores e deve estar articulado com os demais "
                            "Programas prevencionistas constantes nas Normas regulamentadoras de Segurança e Saúde do "
                            "Trabalho.");
}

// Picks one phrase for the whole group, the pairs being elaboration first and coordination second.
// It starts from the coordinators' phrase, which is also the result for an empty list, and the
// last pair without coordination decides.
QString fFraseTermo(const QList<QPair<QVariant, QVariant>>& Papeis)
{
    QString frase = kTermoCoordenadores;
    // A pair with coordination changes nothing, so it does not undo an earlier one: (yes, no)
    // followed by (no, yes) still ends with kTermoElaboradores. A pair with neither role clears
    // the phrase, and a later (yes, no) sets it again.
    for (const auto& [elaboracao, coordenacao] : Papeis) {
        if (fNao(coordenacao) && fNao(elaboracao))
            frase.clear();
        else if (fNao(coordenacao) && fSim(elaboracao))
            frase = kTermoElaboradores;
    }
    return frase;
}

// The three conditions must hold together: the client's setting, the professional's own setting
// and an image to print. The first two correspond to the query columns Ass_MedCoordCliente and
// Ass_MedCoord, which come from Cli_AD and Prof_Cfg.
bool fAssinaturaCoordenador(const QVariant& AssMedCoordCliente, const QVariant& AssMedCoord, bool bImagem)
{
    return fSim(AssMedCoordCliente) && fSim(AssMedCoord) && bImagem;
}

// Section 4 stands apart from fTextosPCMSOBase, which starts at section 5, so the two numberings
// have to be kept in step. It is built at program start, unlike the page lists.
const QList<ItemTexto> kElaboracaoPCMSO = {
    titulo("4. Elaboração e Implementação do PCMSO"),
    paragrafo("O PCMSO é elaborado a partir do reconhecimento dos riscos ocupacionais levantados no programa de "
              "gerenciamento de riscos da empresa, considerando as atividades desenvolvidas em cada cargo, e é "
              "implementado sob a coordenação do médico responsável, com a participação do empregador, das gerências "
              "e das chefias."),
};

// Index 0 is page 5 and index 4 is page 9, so the page number is the index plus 5. The caller gets
// a reference to the shared lists, which live until the program ends.
const QList<QList<ItemTexto>>& fTextosPCMSOBase()
{
    // Page breaks are fixed by hand and cut through running lists: items a) to d) of section 5.4
    // are on page 5 and e) to h) on page 6, so moving a paragraph must respect its letter. A table
    // is a single string with | between cells and a line break between rows, the first row being
    // the column names, so neither character can be used inside a cell. The first table thus holds
    // a heading and five materials.
    static const QList<QList<ItemTexto>> paginas = {
        // Page 5.
        {titulo("5. Responsabilidades"), subtitulo("5.1 Compete ao Empregador"),
         paragrafo("Garantir a elaboração e a efetiva implementação do PCMSO, bem como zelar pela sua eficácia; custear, "
                   "sem ônus para o empregado, todos os procedimentos relacionados ao PCMSO; indicar o médico do "
                   "trabalho responsável pela coordenação do programa."),
         subtitulo("5.2 Compete às Gerências"),
         paragrafo("Apoiar a execução do programa nas suas áreas, liberando os empregados para os exames nas datas "
                   "programadas e comunicando as mudanças de função e os afastamentos."),
         subtitulo("5.3 Compete às Chefias e Supervisores"),
         paragrafo("Encaminhar os empregados aos exames previstos e zelar para que as orientações médicas sejam "
                   "cumpridas no ambiente de trabalho."),
         subtitulo("5.4 Atribuições ao Médico Coordenador"),
         paragrafo("a) Realizar os exames médicos previstos ou encarregar dos mesmos profissional médico familiarizado "
                   "com os princípios da patologia ocupacional e suas causas, bem como com o ambiente, as condições de "
                   "trabalho e os riscos a que está ou será exposto cada trabalhador da empresa a ser examinado."),
         paragrafo("b) Encarregar dos exames complementares previstos profissionais e/ou entidades devidamente "
                   "capacitados, equipados e qualificados."),
         paragrafo("c) Definir a periodicidade dos exames e a inclusão de exames complementares quando julgar "
                   "necessário."),
         paragrafo("d) Orientar o empregador quanto à necessidade de afastamento do trabalhador exposto ao risco.")},
        // Page 6.
        {paragrafo("e) Emitir o Atestado de Saúde Ocupacional (ASO) de cada exame realizado."),
         paragrafo("f) Manter os registros dos exames pelo período mínimo de 20 (vinte) anos após o desligamento do "
                   "trabalhador."),
         paragrafo("g) Elaborar o relatório anual do programa."),
         paragrafo("h) Solicitar à empresa a emissão da Comunicação de Acidente do Trabalho (CAT) quando constatada "
                   "doença ocupacional ou agravamento de doença."),
         titulo("6. Risco Ocupacional"),
         paragrafo("Os riscos ocupacionais a que estão expostos os trabalhadores, por ambiente de trabalho e cargo, e os "
                   "exames médicos a que serão submetidos estão relacionados na TABELA I - ANEXO IV deste programa.")},
        // Page 7.
        {titulo("7. Desenvolvimento do PCMSO"),
         paragrafo("7.1 O PCMSO inclui a realização obrigatória dos exames médicos admissional, periódico, de retorno ao "
                   "trabalho, de mudança de função e demissional."),
         paragrafo("7.2 Exame admissional: deverá ser realizado antes que o trabalhador assuma as suas atividades."),
         paragrafo("7.3 Exame periódico: I. Anual - para os trabalhadores expostos a riscos ou situações de trabalho que "
                   "impliquem o desencadeamento ou agravamento de doença ocupacional, e para os menores de 18 anos e "
                   "maiores de 45 anos de idade; II. Bienal - para os trabalhadores entre 18 e 45 anos de idade."),
         paragrafo("7.4 Exame de retorno ao trabalho: deverá ser realizado obrigatoriamente no primeiro dia da volta ao "
                   "trabalho de trabalhador ausente por período igual ou superior a 30 (trinta) dias por motivo de doença "
                   "ou acidente, de natureza ocupacional ou não, ou parto."),
         titulo("8. Exames Realizados"),
         paragrafo("Os exames compreendem a avaliação clínica, abrangendo anamnese ocupacional e exame físico e mental, "
                   "e os exames complementares definidos para cada cargo.")},
        // Page 8.
        {paragrafo("Exame de mudança de função: será obrigatoriamente realizado antes da data da mudança, sempre que "
                   "houver alteração de atividade, posto de trabalho ou setor que implique a exposição do trabalhador a "
                   "risco diferente daquele a que estava exposto."),
         paragrafo("Exame demissional: será obrigatoriamente realizado até a data da homologação, desde que o último "
                   "exame médico ocupacional tenha sido realizado há mais de 90 (noventa) dias."),
         titulo("9. Exames Complementares"),
         paragrafo("Os exames complementares são realizados de acordo com os quadros da NR-7 e os riscos de cada cargo, "
                   "a critério do médico coordenador."),
         titulo("10. Atestado de Saúde Ocupacional"),
         paragrafo("Para cada exame médico realizado será emitido o Atestado de Saúde Ocupacional (ASO), em duas vias: "
                   "a primeira arquivada no local de trabalho e a segunda entregue ao trabalhador."),
         subtitulo("10.1 Exposição Excessiva"),
         paragrafo("Sendo verificada, através da avaliação clínica ou dos exames complementares, exposição excessiva ao "
                   "risco, mesmo sem qualquer sintomatologia, o trabalhador deverá ser afastado do local de trabalho ou "
                   "do risco até que esteja normalizado o indicador biológico.")},
        // Page 9.
        {subtitulo("10.2 Doença Ocupacional"),
         paragrafo("Sendo constatada a ocorrência ou o agravamento de doença profissional, caberá ao médico coordenador "
                   "solicitar a emissão da CAT, indicar o afastamento do trabalhador da exposição ao risco e encaminhá-lo "
                   "à Previdência Social."),
         titulo("11. Relatório Anual"),
         paragrafo("O relatório anual discrimina, por setores da empresa, o número e a natureza dos exames médicos, as "
                   "avaliações clínicas e os exames complementares, as estatísticas de resultados anormais e o "
                   "planejamento para o próximo ano."),
         titulo("12. Procedimentos de Primeiros Socorros"),
         paragrafo("A empresa deverá manter material necessário à prestação de primeiros socorros, considerando as "
                   "características da atividade desenvolvida, guardado em local adequado e aos cuidados de pessoa "
                   "treinada para esse fim."),
         {ItemTexto::Tabela, QStringLiteral("Caixa de primeiros socorros - material|Quantidade\n"
                                            "Gaze esterilizada (pacote)|10\nAtadura de crepe|5\nEsparadrapo (rolo)|2\n"
                                            "Luvas de procedimento (par)|10\nSoro fisiológico 0,9% (frasco)|2")},
         {ItemTexto::Tabela, QStringLiteral("Itens complementares|Quantidade\nTesoura sem ponta|1\nPinça|1\n"
                                            "Máscara para reanimação|1\nSaco plástico para descarte|5")}},
    };
    return paginas;
}

// Ends in a colon because the list of professionals follows it. It speaks of "desta empresa", so
// no name has to be inserted.
const QString kTermoResponsabilidadePCMSO = QStringLiteral(
    "Pelo presente termo, os profissionais abaixo relacionados declaram-se responsáveis pelo Programa de Controle "
    "Médico de Saúde Ocupacional desta empresa, elaborado de acordo com a Norma Regulamentadora nº 7, comprometendo-se "
    "a cumprir as atribuições que lhes cabem neste programa:");

// Written in the first person plural as the client's own statement, so it must stay separate from
// the term above, where the professionals declare themselves responsible.
const QString kDeclaracaoClientePCMSO = QStringLiteral(
    "Declaramos ter recebido o Programa de Controle Médico de Saúde Ocupacional (PCMSO) e nos comprometemos a "
    "cumprir e fazer cumprir as suas disposições, custeando os procedimentos nele previstos e comunicando ao médico "
    "coordenador as alterações dos ambientes de trabalho, das funções e do quadro de empregados.");

} // namespace vemo::packs
